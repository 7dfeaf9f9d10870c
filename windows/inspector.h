#pragma once
// The inspector on the desktop. A probe or the coverage map renders the last pass again,
// from the view state it left and the pictures in the windows, on a copy, with an observer
// (InspectPass): the view picture and the view state are never touched. The copy's picture
// must equal the one shown, or the inspector says that the view no longer shows that pass.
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

    // Ctrl+click on this picture control probes a texel (the texture window's Image1).
    void WatchTexture(TImage* texture);

    void ProbePixel(ScreenPoint pixel);
    void ProbeTexel(int column, int row);

    // For the layer. The coverage of the picture shown, computed again when the picture
    // changed since; null while there is none (its message says why).
    const Picture* CoverageMapShown();
    const Coverage::Statistics& CoverageFigures() const { return figures_; }
    const QString& CoverageMessage() const { return coverage_message_; }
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
    void RefreshCoverage();

    TViewWindow& window_;
    // The view's image and the layer, watched without reaching them through the window:
    // their last events arrive while the view window is being destroyed.
    QObject* image_ = nullptr;
    QPointer<QWidget> layer_;
    TImage* texture_ = nullptr;
    bool armed_ = false;  // "Inspect pixel" chosen: the next click probes
    std::optional<ScreenPoint> probed_, landed_;
    // The coverage of `covered_`, the picture it was computed for (or tried for).
    Picture covered_;
    Picture coverage_map_;
    bool coverage_valid_ = false;
    bool refresh_queued_ = false;
    Coverage::Statistics figures_;
    QString coverage_message_;
};

}  // namespace terrella
