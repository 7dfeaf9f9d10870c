/*
 * Measures the text first, then paints from the top down: the dark box, the title, a swatch and
 * label for each class, and the figures. One y runs through all the rows, so a new kind of row
 * must also count in `lines` or it falls outside the box.
 */
#include "windows/legend_box.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace terrella {

void PaintLegendBox(QPainter& painter, int areaHeight, const QString& title, const std::vector<LegendClass>& classes,
                    const QStringList& figures) {
    const QFontMetrics metrics = painter.fontMetrics();
    const int line = metrics.height() + 2;
    int width = 300;
    for (const QString& text : figures) width = std::max(width, metrics.horizontalAdvance(text) + 12);
    width = std::max(width, metrics.horizontalAdvance(title) + 12);
    for (const LegendClass& entry : classes)
        width = std::max(width, metrics.horizontalAdvance(entry.label) + line * 2 + 20);
    const int lines = int(classes.size()) + int(figures.size()) + 1;
    // Ends 8 above the area's lower edge, with 4 of padding over and under the rows: 9 rows of 16
    // in an area 768 high give a top of 608 and a height of 152.
    const QRect box(8, areaHeight - 8 - line * lines - 8, width, line * lines + 8);
    painter.fillRect(box, QColor(0, 0, 0, 190));
    painter.setPen(Qt::white);
    int y = box.top() + 4;
    painter.drawText(QRect(box.left() + 6, y, width - 12, line), Qt::AlignVCenter, title);
    y += line;
    for (const LegendClass& entry : classes) {
        const QRect swatch(box.left() + 6, y + 2, line * 2, line - 4);
        if (entry.dimmed) {
            painter.fillRect(swatch, QColor(40, 40, 60));
            // An outline drawn with a thin pen reaches one unit past the rectangle's width and
            // height; shrunk by one, it stays on the swatch.
            painter.drawRect(swatch.adjusted(0, 0, -1, -1));
        } else {
            painter.fillRect(swatch, entry.colour);
        }
        painter.drawText(QRect(swatch.right() + 8, y, width - line * 2 - 20, line), Qt::AlignVCenter, entry.label);
        y += line;
    }
    for (const QString& text : figures) {
        painter.drawText(QRect(box.left() + 6, y, width - 12, line), Qt::AlignVCenter, text);
        y += line;
    }
}

}  // namespace terrella
