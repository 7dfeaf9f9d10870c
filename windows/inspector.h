#pragma once
// The inspector on the desktop. A probe or the coverage map renders the last pass again,
// from the view state it left and the pictures in the windows, on a copy, with an observer
// (InspectPass): the view picture and the view state are never touched. The copy's picture
// must equal the one shown, or the inspector says that the view no longer shows that pass.
// The inspector follows the view: while its window is open, the pixel or texel last probed
// is probed again whenever another picture is shown (a "Start", a frame drawn by the hand)
// or another texture or background is loaded, so it never shows numbers of a picture that
// is no longer on screen. Closing the window ends the probe.
//
// Ctrl+click on the view (or "Inspect pixel" in its context menu, then a click) probes a
// pixel; Ctrl+click on the texture window probes a texel; "Show coverage" and "Show
// overlays" toggle what TOverlayLayer draws over the view.
#include <QAction>
#include <QObject>
#include <QPointer>

#include <optional>

#include "render/inspection.h"
#include "view/view_overlay.h"
#include "windows/inspector_window.h"

namespace terrella {

class TViewWindow;
class TImage;
class TOverlayLayer;

class TInspector : public QObject {
public:
    explicit TInspector(TViewWindow& window);

    QAction* InspectAction;   // "Inspect pixel": the next click on the view probes it
    QAction* CoverageAction;  // "Show coverage", a toggle
    QAction* OverlaysAction;  // "Show overlays", a toggle
    TInspectorWindow* Window;
    TOverlayLayer* Layer;

    // Ctrl+click on `texture` probes a texel (the texture window's Image1); a picture loaded
    // into it or into `background` asks the probe again.
    void WatchPictures(TImage* texture, TImage* background);

    void ProbePixel(ScreenPoint pixel);
    void ProbeTexel(int column, int row);

    // For the layer, at every paint of the view: a picture other than the one the probe and
    // the coverage were answered for asks them again, once the event loop is free.
    void ViewPainted();

    // For the layer. The coverage of the picture shown, computed again when the picture
    // changed since; null while there is none (its message says why).
    const Picture* CoverageMapShown();
    const Coverage::Statistics& CoverageFigures() const { return figures_; }
    const QString& CoverageMessage() const { return coverageMessage_; }
    bool OverlayOfView(ViewOverlay& overlay) const;
    std::optional<ScreenPoint> ProbedPixel() const { return probed_; }
    std::optional<ScreenPoint> LandedPixel() const { return landed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs the last pass again for `inspection`; false, with the reason in `message`, when
    // there is no finished pass or the pictures changed since it.
    bool Inspect(Inspection& inspection, InspectedPass& pass, QString& message);
    void KeepCoverage(const Inspection& inspection, const InspectedPass& pass);
    // The probe asked again of the picture shown, then the coverage where it is still stale.
    void FollowView();
    void QueueFollow();
    void Answer();
    // A probe is there and its answer is not of the view shown with the pictures loaded.
    bool AnswerStale() const;
    // The window was closed: no probe, no marks.
    void EndProbe();

    TViewWindow& window_;
    // The view's image and the layer, watched without reaching them through the window:
    // their last events arrive while the view window is being destroyed.
    QObject* image_ = nullptr;
    QPointer<QWidget> layer_;
    TImage* texture_ = nullptr;
    bool armed_ = false;  // "Inspect pixel" chosen: the next click probes
    // The last probe: a pixel (probed_) or a texel (probedTexel_), and the pixel that texel
    // landed on; `answered_` is the view (picture and set-up) the window's answer is of.
    struct Texel {
        int column = 0, row = 0;
    };
    std::optional<ScreenPoint> probed_, landed_;
    std::optional<Texel> probedTexel_;
    TDraw3D answered_;
    bool answerStale_ = false;  // a picture was loaded since the answer
    bool followQueued_ = false;
    // The coverage of `covered_`, the picture it was computed for (or tried for).
    Picture covered_;
    Picture coverageMap_;
    bool coverageValid_ = false;
    Coverage::Statistics figures_;
    QString coverageMessage_;
};

}  // namespace terrella
