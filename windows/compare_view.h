#pragma once
// Compare in the view window: the forward picture ("Start"'s pass, texel to pixel) and the
// inverse mapping's (pixel to texel) of the same view state, divided at a column the hand
// drags, or their difference (render/compare.h). The view picture itself stays the forward
// pass's: a layer over it paints the inverse side or the difference, so saving, the
// inspector and the gestures see the same picture as without Compare. The inverse picture
// follows every finished pass, a frame drawn by the hand included; while "Start" runs, the
// view shows its pass alone, as it always does.
#include <QAction>
#include <QObject>
#include <QString>
#include <QWidget>

#include <optional>

#include "render/compare.h"
#include "render/sweep_tables.h"

namespace terrella {

class TViewWindow;

class TCompareView : public QObject {
public:
    explicit TCompareView(TViewWindow& window);

    QAction* CompareAction;     // "Compare", a toggle: the divided picture
    QAction* DifferenceAction;  // "Difference", a toggle: where the two differ (turns Compare on)
    QAction* BilinearAction;    // "Bilinear texels", a toggle: the inverse mapping's filter
    QWidget* Layer;             // over the view's image, under the inspector's layer
    QWidget* Handle;            // the divider's grab area, a few pixels wide

    // Half the grab area's width, either side of the divider.
    static constexpr int kGrabHalfWidth = 3;

    CompareState State() const;
    void SetState(const CompareState& state);
    int Divider() const { return divider_; }
    // Clamped to the picture's width.
    void SetDivider(int column);
    // Presentation mode: the picture enlarged `scale` times, text `fontPixels` high on screen
    // (0: the usual font).
    void SetPresentation(int scale, int fontPixels);
    int Scale() const { return scale_; }
    int FontPixels() const { return fontPixels_; }

    // The inverse picture of the pass shown, computed again when that pass changed; null
    // before a finished pass or when the inverse mapping raised (Message says why).
    const Picture* InversePicture();
    // The difference picture, likewise; null also when the pass cannot be inspected.
    const Picture* DifferencePictureShown();
    const DifferenceCounts& Counts() const { return counts_; }
    const QString& Message() const { return message_; }

    // A pixel the inspector shows through the inverse mapping: right of the divider in the
    // divided picture, with an inverse picture there.
    bool OnInverseSide(ScreenPoint pixel);
    // The pixel's one journey, from the view state the inverse picture was drawn from.
    PixelJourney JourneyOf(ScreenPoint pixel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CompareMode Mode() const;
    void Changed();
    void PlaceHandle();
    // Whether the pass shown is another than the one the inverse picture was drawn for.
    bool Stale() const;
    void DrawInverse();

    TViewWindow& window_;
    // The view's image, watched for its size: held here because its events still come while
    // the view window is being destroyed, when the window's own members are gone.
    QWidget* image_;
    int divider_ = CompareState{}.divider;
    int scale_ = 1, fontPixels_ = 0;
    bool dragging_ = false;
    SweepTablesCache tables_;
    // The pass the pictures below are of: its view state, picture included.
    std::optional<TDraw3D> drawnFor_;
    TDraw3D inverse_;  // the inverse mapping's view state and picture
    TextureFilter inverseFilter_ = TextureFilter::Nearest;
    bool inverseValid_ = false;
    std::optional<Picture> difference_;
    bool differenceTried_ = false;
    DifferenceCounts counts_;
    QString message_;
};

}  // namespace terrella
