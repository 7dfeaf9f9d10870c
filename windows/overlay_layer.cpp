#include "windows/overlay_layer.h"

#include <QPainter>
#include <QPainterPath>

#include "pictures/qt_picture.h"
#include "windows/inspector.h"

namespace terrella {
namespace {

QPoint At(ScreenPoint p) { return {p.X, p.Y}; }

// Pixel coordinates name a pixel's top-left corner on the widget; a mark goes round its centre.
QPointF Centre(ScreenPoint p) { return {p.X + 0.5, p.Y + 0.5}; }

}  // namespace

TOverlayLayer::TOverlayLayer(QWidget* image, TInspector& inspector) : QWidget(image), inspector_(inspector) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(image->rect());
    show();
}

void TOverlayLayer::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (inspector_.CoverageAction->isChecked()) {
        // Instead of the shaded picture; the view picture itself stays as the pass left it.
        if (const Picture* map = inspector_.CoverageMapShown()) painter.drawImage(0, 0, AsQImage(*map));
        PaintLegend(painter);
    }
    if (inspector_.OverlaysAction->isChecked()) PaintAids(painter);
    PaintMarks(painter);
}

void TOverlayLayer::PaintLegend(QPainter& painter) {
    const QFontMetrics metrics(font());
    const int line = metrics.height() + 2;
    QStringList figures;
    const QString& message = inspector_.CoverageMessage();
    const bool shown = inspector_.CoverageMapShown() != nullptr;
    if (shown) {
        const Coverage::Statistics& s = inspector_.CoverageFigures();
        figures << QStringLiteral("holes: %1").arg(s.holes) << QStringLiteral("pixels written: %1").arg(s.written)
                << QStringLiteral("largest count: %1").arg(s.max)
                << QStringLiteral("mean count over written pixels: %1").arg(s.mean, 0, 'f', 3);
    } else {
        figures << (message.isEmpty() ? QStringLiteral("Counting the texels of the last pass…") : message);
    }
    const int entries = int(std::size(kCoverageLegend));
    const int width = 300;
    const QRect box(8, height() - 8 - line * (entries + int(figures.size()) + 1) - 8, width,
                    line * (entries + int(figures.size()) + 1) + 8);
    painter.fillRect(box, QColor(0, 0, 0, 190));
    painter.setPen(Qt::white);
    int y = box.top() + 4;
    painter.drawText(QRect(box.left() + 6, y, width - 12, line), Qt::AlignVCenter,
                     QStringLiteral("Texels written to each pixel"));
    y += line;
    for (const CoverageLegendEntry& entry : kCoverageLegend) {
        const QRect swatch(box.left() + 6, y + 2, line * 2, line - 4);
        if (entry.kind == CoverageClass::Outside) {
            painter.fillRect(swatch, QColor(40, 40, 60));
            painter.drawRect(swatch.adjusted(0, 0, -1, -1));
        } else {
            painter.fillRect(swatch, QColor(entry.colour.red, entry.colour.green, entry.colour.blue));
        }
        painter.drawText(QRect(swatch.right() + 8, y, width - line * 2 - 20, line), Qt::AlignVCenter,
                         QString::fromUtf8(entry.kind == CoverageClass::Outside ? "outside the globe: the view, dimmed"
                                                                                : entry.label));
        y += line;
    }
    for (const QString& text : figures) {
        painter.drawText(QRect(box.left() + 6, y, width - 12, line), Qt::AlignVCenter, text);
        y += line;
    }
}

void TOverlayLayer::PaintAids(QPainter& painter) {
    ViewOverlay overlay;
    if (!inspector_.OverlayOfView(overlay)) return;
    painter.setRenderHint(QPainter::Antialiasing);
    QPolygon outline;
    for (const ScreenPoint p : overlay.outline) outline << At(p);
    painter.setPen(QPen(QColor(255, 255, 255, 200), 1, Qt::DashLine));
    painter.drawPolygon(outline);

    const QColor axisColours[3] = {QColor(255, 80, 80), QColor(80, 220, 80), QColor(90, 150, 255)};
    const char* labels[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        painter.setPen(QPen(axisColours[i], 2));
        painter.drawLine(At(overlay.centre), At(overlay.axisEnds[i]));
        painter.drawText(At(overlay.axisEnds[i]) + QPoint(5, -5), QString::fromLatin1(labels[i]));
    }
    const QColor light(255, 220, 60);
    painter.setPen(QPen(light, 2));
    painter.drawLine(At(overlay.centre), At(overlay.lightEnd));
    painter.setBrush(light);
    painter.drawPolygon(QPolygon{At(overlay.lightEnd), At(overlay.lightHead[0]), At(overlay.lightHead[1])});
    painter.drawText(At(overlay.lightEnd) + QPoint(6, 12), QStringLiteral("light"));
    painter.setBrush(Qt::NoBrush);
}

void TOverlayLayer::PaintMarks(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    if (const auto pixel = inspector_.ProbedPixel()) {
        painter.setPen(QPen(QColor(0, 255, 255), 1.5));
        painter.drawRect(QRectF(Centre(*pixel) - QPointF(4, 4), QSizeF(8, 8)));
    }
    if (const auto pixel = inspector_.LandedPixel()) {
        painter.setPen(QPen(QColor(255, 0, 255), 1.5));
        const QPointF c = Centre(*pixel);
        painter.drawEllipse(c, 7, 7);
        painter.drawLine(c - QPointF(12, 0), c - QPointF(3, 0));
        painter.drawLine(c + QPointF(3, 0), c + QPointF(12, 0));
        painter.drawLine(c - QPointF(0, 12), c - QPointF(0, 3));
        painter.drawLine(c + QPointF(0, 3), c + QPointF(0, 12));
    }
}

}  // namespace terrella
