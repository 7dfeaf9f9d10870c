#pragma once
// A transparent layer over the view window's Image: the coverage map with its legend and
// figures, the drawing aids (axes, light, the disc's outline) and the inspector's marks. It
// paints over the view and never into the view picture, which is what is saved and compared.
#include <QFont>
#include <QRect>
#include <QWidget>

#include <vector>

namespace terrella {

class TInspector;

class TOverlayLayer : public QWidget {
public:
    TOverlayLayer(QWidget* image, TInspector& inspector);

    // Where the last paint put the labels of the axes x, y, z and of the light, each on its
    // plate; none while the overlays are off.
    const std::vector<QRect>& LabelPlates() const { return labelPlates_; }

    // Painted enlarged by `scale` (the image's), and with `fontPixels` > 0 the legend and the
    // labels in text of that many screen pixels; 1 and 0 give the ordinary layer back.
    void SetPresentation(int scale, int fontPixels);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintLegend(class QPainter& painter);
    void PaintAids(QPainter& painter);
    void PaintMarks(QPainter& painter);
    // The layer's area in the picture's pixels.
    QRect Area() const { return {0, 0, width() / scale_, height() / scale_}; }
    // Text of `pixels` on screen, in the picture's pixels.
    int TextPixels(int pixels) const { return (pixels + scale_ - 1) / scale_; }

    TInspector& inspector_;
    std::vector<QRect> labelPlates_;
    int scale_ = 1;
    int fontPixels_ = 0;  // 0: the ordinary sizes
};

}  // namespace terrella
