/*
 * Turns clicks into probes of a pixel or texel and keeps the answer and the coverage map in step
 * with the view. The event filter catches the clicks and passes them to ProbePixel or ProbeTexel,
 * which record the target and call Answer; Answer runs the pass again through Inspect and fills
 * the window. Later paints and picture loads lead through QueueFollow to FollowView, which asks
 * again only for what is stale. Staleness is judged against two kept copies: answered_ for the
 * probe and covered_ for the coverage.
 */
#include "windows/inspector.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include <cmath>

#include "view/view_fields.h"
#include "windows/background_window.h"
#include "windows/compare_view.h"
#include "windows/overlay_layer.h"
#include "windows/texture_window.h"
#include "windows/view_window.h"

namespace terrella {
namespace {

// A busy cursor for the length of a pass run again.
struct BusyCursor {
    // Qt stacks override cursors, so the constructor's push needs exactly one pop; the destructor
    // gives it on an early exit too.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

bool IsProbeClick(const QEvent* event, bool armed) {
    if (event->type() != QEvent::MouseButtonPress) return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    return mouse->button() == Qt::LeftButton && (armed || (mouse->modifiers() & Qt::ControlModifier));
}

// The picture's pixel under the click, also where the image shows the picture enlarged.
ScreenPoint PixelAt(const QEvent* event, const TImage& image) {
    // Floor, not a cast, keeps positions left of or above the picture negative: -0.5 becomes -1,
    // which ProbePixel rejects, where a cast would give pixel 0. At Scale 2 a click at (7, 5) is
    // (3.5, 2.5), so pixel (3, 2).
    const QPointF at = image.PicturePoint(static_cast<const QMouseEvent*>(event)->position());
    return {int(std::floor(at.x())), int(std::floor(at.y()))};
}

}  // namespace

TInspector::TInspector(TViewWindow& window)
    : QObject(&window),
      InspectAction(new QAction(QStringLiteral("Inspect pixel"), this)),
      CoverageAction(new QAction(QStringLiteral("Show coverage"), this)),
      OverlaysAction(new QAction(QStringLiteral("Show overlays"), this)),
      Window(new TInspectorWindow),
      Layer(nullptr),
      window_(window) {
    // setParent without flags would turn the inspector into a child widget inside the view;
    // passing its own flags keeps it a separate window that the view window owns.
    Window->setParent(&window, Window->windowFlags());
    CoverageAction->setCheckable(true);
    OverlaysAction->setCheckable(true);
    connect(InspectAction, &QAction::triggered, this, [this] {
        armed_ = true;
        window_.Image->setCursor(Qt::CrossCursor);
        // Installed last, a filter sees the click first: before a drag of the view takes it.
        window_.Image->removeEventFilter(this);
        window_.Image->installEventFilter(this);
    });
    // The lambda reads Layer when the action is toggled, so connecting before the layer exists is
    // harmless.
    connect(CoverageAction, &QAction::toggled, this, [this] { Layer->update(); });
    connect(OverlaysAction, &QAction::toggled, this, [this] { Layer->update(); });
    Layer = new TOverlayLayer(window.Image, *this);
    image_ = window.Image;
    layer_ = Layer;
    window.Image->installEventFilter(this);
    Window->installEventFilter(this);
}

void TInspector::WatchPictures(TImage* texture, TImage* background) {
    texture_ = texture;
    texture->installEventFilter(this);
    for (TImage* picture : {texture, background})
        connect(picture, &TImage::PictureLoaded, this, [this] {
            // The view picture is unchanged by a load, so comparing pictures would not notice it;
            // this flag makes the answer stale.
            answerStale_ = true;
            QueueFollow();
        });
}

bool TInspector::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Window && event->type() == QEvent::Close) {
        EndProbe();
        // False lets the close go on; the probe is only dropped on the way.
        return false;
    }
    // The view window may be half destroyed when its image's last events arrive: compare
    // against the image itself, never reach it through the window.
    auto* image = watched == image_ ? qobject_cast<QWidget*>(watched) : nullptr;
    if (image && event->type() == QEvent::Resize) {
        if (layer_) layer_->setGeometry(image->rect());
        return false;
    }
    if (image && IsProbeClick(event, armed_)) {
        // Arming lasts for one click. Returning true below consumes the press, so it does not also
        // start a drag of the view.
        armed_ = false;
        image->unsetCursor();
        const ScreenPoint pixel = PixelAt(event, *window_.Image);
        ProbePixel(pixel);
        return true;
    }
    // Arming applies to the view alone, so a texel needs Ctrl.
    if (texture_ && watched == texture_ && IsProbeClick(event, false)) {
        const ScreenPoint texel = PixelAt(event, *texture_);
        ProbeTexel(texel.X, texel.Y);
        return true;
    }
    return false;
}

bool TInspector::Inspect(Inspection& inspection, InspectedPass& pass, QString& message) {
    if (!FormOfTexture || !FormOfBackGround) {
        message = QStringLiteral("The texture and background windows are missing.");
        return false;
    }
    const TImage& texture = *FormOfTexture->Image1;
    std::string reason;
    {
        BusyCursor busy;
        reason = InspectShownPass(window_.View, texture.Bitmap(), texture.width(), texture.height(),
                                  FormOfBackGround->Image1->Bitmap(), inspection, pass);
    }
    if (!reason.empty()) {
        message = QString::fromStdString(reason);
        return false;
    }
    // A successful run also refreshes the coverage, whoever asked for it, so a probe spares
    // FollowView a second pass.
    KeepCoverage(inspection, pass);
    return true;
}

void TInspector::KeepCoverage(const Inspection& inspection, const InspectedPass& pass) {
    covered_ = window_.View.ViewPicture;
    coverageMap_ = CoverageMap(inspection.coverage, pass.view.ViewPicture);
    figures_ = inspection.coverage.Summary();
    coverageValid_ = true;
    coverageMessage_.clear();
}

void TInspector::ProbePixel(ScreenPoint pixel) {
    const Picture& picture = window_.View.ViewPicture;
    // A click outside the picture leaves the previous probe and its answer in place.
    if (pixel.X < 0 || pixel.X >= picture.Width() || pixel.Y < 0 || pixel.Y >= picture.Height()) return;
    probed_ = pixel;
    probedTexel_.reset();
    Answer();
    Window->raise();
}

void TInspector::ProbeTexel(int column, int row) {
    probed_.reset();
    probedTexel_ = Texel{column, row};
    Answer();
    Window->raise();
}

void TInspector::Answer() {
    const Picture& picture = window_.View.ViewPicture;
    Inspection inspection(picture.Width(), picture.Height());
    if (probed_) inspection.ProbePixel(*probed_);
    if (probedTexel_) inspection.ProbeTexel(probedTexel_->column, probedTexel_->row);
    InspectedPass pass;
    QString message;
    landed_.reset();
    // Recorded before the pass runs, so a failed answer counts as given too. Otherwise each
    // repaint would find it stale and queue the same failing pass again.
    answered_ = window_.View;
    answerStale_ = false;
    if (probed_ && window_.Compare && window_.Compare->OnInverseSide(*probed_)) {
        // Right of the divider the view shows the inverse mapping: its pixel's one journey.
        Window->ShowJourney(window_.View, window_.Compare->JourneyOf(*probed_));
        // No forward pass ran here, so the coverage may still be of an older picture; FollowView
        // checks it separately.
        Layer->update();
        return;
    }
    if (!Inspect(inspection, pass, message)) {
        Window->ShowMessage(message);
    } else if (probed_) {
        Window->ShowPixel(pass.view, inspection.pixels.front(), inspection.coverage.IsHole(*probed_));
    } else {
        const TexelProbe& probe = inspection.texels.front();
        // The last written visit wins: if visits land on (10, 5) written, (11, 5) not written and
        // (12, 5) written, the mark goes to (12, 5). With none written there is no mark.
        for (const TexelVisit& visit : probe.visits)
            if (visit.written) landed_ = visit.screen;
        Window->ShowTexel(pass.view, probe);
    }
    Layer->update();
}

void TInspector::EndProbe() {
    probed_.reset();
    probedTexel_.reset();
    landed_.reset();
    // The close can arrive while the view window is being destroyed; layer_ is then null if the
    // layer has already gone.
    if (layer_) layer_->update();
}

bool TInspector::AnswerStale() const {
    // The same picture from another set-up (another eye distance) has other numbers.
    return (probed_ || probedTexel_) && (answerStale_ || !(answered_.ViewPicture == window_.View.ViewPicture) ||
                                         !SameFields(FieldRole::SetUp, answered_, window_.View));
}

void TInspector::ViewPainted() {
    const bool probeStale = AnswerStale();
    // Pictures are compared only while the map is switched on, so a hidden map costs no pass.
    const bool coverageStale = CoverageAction->isChecked() && !(covered_ == window_.View.ViewPicture);
    if (probeStale || coverageStale) QueueFollow();
}

void TInspector::QueueFollow() {
    // Not from inside a paint: the pass runs again once the event loop is free.
    if (followQueued_) return;
    // Several paints or loads before the event loop is free share one follow. The timer is tied to
    // this object, so it does not fire after the inspector is destroyed.
    followQueued_ = true;
    QTimer::singleShot(0, this, [this] { FollowView(); });
}

void TInspector::FollowView() {
    // Cleared before the work, so that a change arriving during it can queue another follow.
    followQueued_ = false;
    const Picture& picture = window_.View.ViewPicture;
    // The probe's pass counts the coverage too.
    if (AnswerStale()) Answer();
    // After a successful forward probe covered_ already equals the picture and the work ends here;
    // after an inverse-side journey or a failed probe it goes on.
    if (!CoverageAction->isChecked() || covered_ == picture) return;
    Inspection inspection(picture.Width(), picture.Height());
    InspectedPass pass;
    QString message;
    if (!Inspect(inspection, pass, message)) {
        // Not again for this picture.
        covered_ = picture;
        coverageValid_ = false;
        coverageMessage_ = message;
    }
    Layer->update();
}

const Picture* TInspector::CoverageMapShown() {
    // Both tests are needed: a map of an earlier picture must not be drawn over a new one, and
    // after a failed try covered_ matches although there is no valid map.
    return coverageValid_ && covered_ == window_.View.ViewPicture ? &coverageMap_ : nullptr;
}

bool TInspector::OverlayOfView(ViewOverlay& overlay) const {
    // The order matters: overlays are worked out only once the sweep has finished, and before that
    // `overlay` is left untouched.
    return SweepFinished(window_.View) && OverlayOf(window_.View, overlay);
}

}  // namespace terrella
