/*
 * Paints in one pass, from the bottom up: the coverage map and its legend, the drawing aids with
 * their labels, then the marks of the probed and the landed pixel. What to show is asked of the
 * inspector at each paint; the layer itself keeps just the scale, the text size and the label
 * plates of the last paint. The painter is scaled once, so later steps work in picture pixels and
 * divide text sizes by the scale. Its pen, brush and font carry over from step to step.
 */
#include "windows/overlay_layer.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "pictures/qt_picture.h"
#include "render/inspection_text.h"
#include "windows/inspector.h"
#include "windows/legend_box.h"

namespace terrella {
namespace {

QPoint At(ScreenPoint p) { return {p.X, p.Y}; }

// Pixel coordinates name a pixel's top-left corner on the widget; a mark goes round its centre.
QPointF Centre(ScreenPoint p) { return {p.X + 0.5, p.Y + 0.5}; }

// The last point of the line from `from` to `to` that lies in `box`: where an axis running out
// of the picture leaves it. `to` itself when it lies inside, or when `from` does not.
QPointF LastInside(QPointF from, QPointF to, const QRectF& box) {
    // Past this line `from` is inside and `to` outside. Each side the line heads for limits t, and
    // the smallest limit is the side reached first; the sign tests also keep a zero d from
    // dividing. From (100, 100) to (300, 150) in a box ending at x 200 and y 200, the limits are
    // 0.5 and 2, so the line stops at (200, 125).
    if (box.contains(to) || !box.contains(from)) return to;
    double t = 1;
    const QPointF d = to - from;
    if (d.x() > 0) t = std::min(t, (box.right() - from.x()) / d.x());
    if (d.x() < 0) t = std::min(t, (box.left() - from.x()) / d.x());
    if (d.y() > 0) t = std::min(t, (box.bottom() - from.y()) / d.y());
    if (d.y() < 0) t = std::min(t, (box.top() - from.y()) / d.y());
    return from + t * d;
}

// A label on a dark plate, legible over any picture, beside `anchor` and wholly inside `box`.
QRect PaintLabel(QPainter& painter, QPointF anchor, QPoint offset, const QString& text, const QColor& colour,
                 const QRect& box) {
    const QFontMetrics metrics = painter.fontMetrics();
    QRect plate(0, 0, metrics.horizontalAdvance(text) + 6, metrics.height() + 2);
    plate.moveTopLeft(anchor.toPoint() + offset);
    // std::clamp needs an upper bound no lower than its lower one. The max keeps that true for a
    // plate larger than the box, which then starts at the box's left or top edge and runs over the
    // other side.
    plate.moveLeft(std::clamp(plate.left(), box.left(), std::max(box.left(), box.right() - plate.width())));
    plate.moveTop(std::clamp(plate.top(), box.top(), std::max(box.top(), box.bottom() - plate.height())));
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 190));
    painter.drawRoundedRect(plate, 3, 3);
    painter.setPen(colour);
    painter.drawText(plate, Qt::AlignCenter, text);
    painter.restore();
    return plate;
}

}  // namespace

TOverlayLayer::TOverlayLayer(QWidget* image, TInspector& inspector) : QWidget(image), inspector_(inspector) {
    // Clicks and drags go through to the image beneath, which the layer covers.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(image->rect());
    show();
}

void TOverlayLayer::SetPresentation(int scale, int fontPixels) {
    // At least 1, because Area and TextPixels divide by it.
    scale_ = std::max(1, scale);
    fontPixels_ = fontPixels;
    update();
}

void TOverlayLayer::paintEvent(QPaintEvent* /*event*/) {
    inspector_.ViewPainted();
    QPainter painter(this);
    // Everything below in the picture's own pixels.
    painter.scale(scale_, scale_);
    if (inspector_.CoverageAction->isChecked()) {
        // Instead of the shaded picture; the view picture itself stays as the pass left it.
        if (const Picture* map = inspector_.CoverageMapShown()) painter.drawImage(0, 0, AsQImage(*map));
        PaintLegend(painter);
    }
    // Cleared even when the aids are off or PaintAids finds no overlay to draw, so that
    // LabelPlates never reports the plates of an earlier paint.
    labelPlates_.clear();
    if (inspector_.OverlaysAction->isChecked()) PaintAids(painter);
    PaintMarks(painter);
}

void TOverlayLayer::PaintLegend(QPainter& painter) {
    QFont legendFont = font();
    // TextPixels rounds up, so the text is never smaller on screen than asked: 22 pixels at scale
    // 3 give 8, which is 24 on screen. At 0 the widget's own font stays.
    if (fontPixels_ > 0) legendFont.setPixelSize(TextPixels(fontPixels_));
    painter.setFont(legendFont);
    QStringList figures;
    const QString& message = inspector_.CoverageMessage();
    // Without a map one line stands in for the figures: the inspector's message, or the counting
    // text while that is empty.
    if (inspector_.CoverageMapShown() != nullptr) {
        for (const std::string& line : CoverageFigureLines(inspector_.CoverageFigures()))
            figures << QString::fromStdString(line);
    } else {
        figures << (message.isEmpty() ? QString::fromUtf8(kCoverageCounting) : message);
    }
    std::vector<LegendClass> classes;
    for (const CoverageLegendEntry& entry : kCoverageLegend)
        classes.push_back({QString::fromUtf8(entry.label),
                           QColor(entry.colour.red, entry.colour.green, entry.colour.blue),
                           entry.kind == CoverageClass::Outside});
    PaintLegendBox(painter, Area().height(), QString::fromUtf8(kCoverageTitle), classes, figures);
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
    }
    const QColor light(255, 220, 60);
    painter.setPen(QPen(light, 2));
    painter.drawLine(At(overlay.centre), At(overlay.lightEnd));
    painter.setBrush(light);
    painter.drawPolygon(QPolygon{At(overlay.lightEnd), At(overlay.lightHead[0]), At(overlay.lightHead[1])});
    // The brush would otherwise carry over into PaintMarks and fill its square and circle with the
    // light's colour.
    painter.setBrush(Qt::NoBrush);
    // The labels last, over every line; an axis that runs out of the picture is named where
    // it leaves it.
    QFont labelFont = font();
    labelFont.setPixelSize(fontPixels_ > 0 ? TextPixels(fontPixels_) : 13);
    labelFont.setBold(true);
    painter.setFont(labelFont);
    // Keeps the plates off the picture's edge: a 1024 x 768 picture gives x from 2 to 1020 and y
    // from 2 to 764.
    const QRect inside = Area().adjusted(2, 2, -3, -3);
    const QPointF centre = At(overlay.centre);
    for (int i = 0; i < 3; ++i)
        labelPlates_.push_back(PaintLabel(painter, LastInside(centre, At(overlay.axisEnds[i]), inside), QPoint(5, -18),
                                          QString::fromLatin1(labels[i]), axisColours[i], inside));
    labelPlates_.push_back(PaintLabel(painter, LastInside(centre, At(overlay.lightEnd), inside), QPoint(6, 2),
                                      QStringLiteral("light"), light, inside));
}

void TOverlayLayer::PaintMarks(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    if (const auto pixel = inspector_.ProbedPixel()) {
        painter.setPen(QPen(QColor(0, 255, 255), 1.5));
        // Four pixels each way from the pixel's centre, so the square fits inside the landed
        // mark's circle of radius 7 and both can be read on the same pixel.
        painter.drawRect(QRectF(Centre(*pixel) - QPointF(4, 4), QSizeF(8, 8)));
    }
    if (const auto pixel = inspector_.LandedPixel()) {
        painter.setPen(QPen(QColor(255, 0, 255), 1.5));
        const QPointF c = Centre(*pixel);
        painter.drawEllipse(c, 7, 7);
        // The four strokes run from 3 to 12 pixels off the centre: they cross the circle and leave
        // the pixel itself uncovered.
        painter.drawLine(c - QPointF(12, 0), c - QPointF(3, 0));
        painter.drawLine(c + QPointF(3, 0), c + QPointF(12, 0));
        painter.drawLine(c - QPointF(0, 12), c - QPointF(0, 3));
        painter.drawLine(c + QPointF(0, 3), c + QPointF(0, 12));
    }
}

}  // namespace terrella
