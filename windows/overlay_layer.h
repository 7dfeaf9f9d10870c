#pragma once
// A transparent layer over the view window's Image: the coverage map with its legend and
// figures, the drawing aids (axes, light, the disc's outline) and the inspector's marks. It
// paints over the view and never into the view picture, which is what is saved and compared.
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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintLegend(class QPainter& painter);
    void PaintAids(QPainter& painter);
    void PaintMarks(QPainter& painter);
    TInspector& inspector_;
    std::vector<QRect> labelPlates_;
};

}  // namespace terrella
