#pragma once
// The legends painted over the view (the coverage map's and the difference view's): a dark
// box at the bottom left with a title, a swatch and a label for each class, and lines of
// figures below them.
#include <QColor>
#include <QString>
#include <QStringList>

#include <vector>

class QPainter;

namespace terrella {

struct LegendClass {
    QString label;
    QColor colour;
    bool dimmed = false;  // the picture itself, dimmed: a dark swatch with a frame
};

// In the painter's font and units; `areaHeight` is the height of the area painted over. The
// box is wide enough for its longest line, in a large font too.
void PaintLegendBox(QPainter& painter, int areaHeight, const QString& title, const std::vector<LegendClass>& classes,
                    const QStringList& figures);

}  // namespace terrella
