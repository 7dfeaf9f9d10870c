#pragma once
// The inspector window: the view state of the last pass, and a pixel's journey: every texel
// written to it in sweep order, with each number that coloured it; or where a texel went.
// It only shows what the core's inspection of a real pass found.
#include <QLabel>
#include <QTableWidget>
#include <QWidget>

#include "render/inspection.h"

namespace terrella {

class TInspectorWindow : public QWidget {
public:
    TInspectorWindow();

    QLabel* State;         // Eye, Normal, Light, the axis images, SX, SY, OX, OY, the steps
    QLabel* Verdict;       // what the probe found, in a sentence
    QTableWidget* Writes;  // one row a texel, in sweep order

    // The texels written to `probe.pixel`; none: `hole` says why.
    void ShowPixel(const TDraw3D& view, const PixelProbe& probe, bool hole);
    // Where the texel went, each time the sweep reached it.
    void ShowTexel(const TDraw3D& view, const TexelProbe& probe);
    // No inspection to show, and why.
    void ShowMessage(const QString& message);

private:
    void ShowState(const TDraw3D& view);
    void ShowVisits(const std::vector<TexelVisit>& visits);
};

}  // namespace terrella
