#pragma once
// The inspector window: the view state of the last pass, and a pixel's journey: every texel
// written to it in sweep order, with each number that coloured it; or where a texel went.
// It only shows what the core's inspection of a real pass found, in the core's words
// (render/inspection_text.h). The table shows its numbers rounded for the eye; "All digits"
// shows every digit, and a copy always takes every digit.
#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>
#include <QWidget>

#include <optional>

#include "render/inspection.h"
#include "render/inverse_mapping.h"

namespace terrella {

class TInspectorWindow : public QWidget {
public:
    TInspectorWindow();

    QLabel* State;         // Eye, Normal, Light, the axis images, SX, SY, OX, OY, the steps
    QLabel* Verdict;       // what the probe found, in a sentence
    QTableWidget* Writes;  // one row a texel, in sweep order; a cell's text holds every digit
    QCheckBox* AllDigits;  // off: the table shows kReadableDigits significant digits

    // Each of the three shows the window; its owner raises it for a new probe only, so that
    // following the view never pulls it in front of another window.
    // The texels written to `probe.pixel`; none: `hole` says why.
    void ShowPixel(const TDraw3D& view, const PixelProbe& probe, bool hole);
    // Where the texel went, each time the sweep reached it.
    void ShowTexel(const TDraw3D& view, const TexelProbe& probe);
    // A pixel of the inverse mapping: its one journey, pixel to texel, in the verdict's place.
    void ShowJourney(const TDraw3D& view, const PixelJourney& journey);
    // No inspection to show, and why.
    void ShowMessage(const QString& message);

    // What a cell shows: its readable form, or every digit when AllDigits is on.
    QString ShownText(int row, int column) const;

    // The selected cells (all of them when none is), a row a line and a tab between cells,
    // every digit; put on the clipboard by Ctrl+C and "Copy".
    QString SelectedText() const;

    // Beside `view`: right of it where the screen has room for the table, else below it (on a
    // low screen over the view's lower edge); within the screen. Without a window manager too.
    void PlaceBeside(const QWidget& view);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowState(const TDraw3D& view);
    void ShowVisits(const std::vector<TexelVisit>& visits);
    void FitColumns();
    void ShowJourneyText();
    // Shown, placed beside the parent the first time.
    void Present();
    bool placed_ = false;
    std::optional<PixelJourney> journey_;  // the journey shown, for "All digits"
};

}  // namespace terrella
