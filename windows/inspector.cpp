#include "windows/inspector.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include "windows/background_window.h"
#include "windows/overlay_layer.h"
#include "windows/texture_window.h"
#include "windows/view_window.h"

namespace terrella {
namespace {

// A busy cursor for the length of a pass run again.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

bool IsProbeClick(const QEvent* event, bool armed) {
    if (event->type() != QEvent::MouseButtonPress) return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    return mouse->button() == Qt::LeftButton && (armed || (mouse->modifiers() & Qt::ControlModifier));
}

ScreenPoint PixelAt(const QEvent* event) {
    const QPoint at = static_cast<const QMouseEvent*>(event)->position().toPoint();
    return {at.x(), at.y()};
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
    connect(CoverageAction, &QAction::toggled, this, [this] { Layer->update(); });
    connect(OverlaysAction, &QAction::toggled, this, [this] { Layer->update(); });
    Layer = new TOverlayLayer(window.Image, *this);
    image_ = window.Image;
    layer_ = Layer;
    window.Image->installEventFilter(this);
}

void TInspector::WatchTexture(TImage* texture) {
    texture_ = texture;
    texture->installEventFilter(this);
}

bool TInspector::eventFilter(QObject* watched, QEvent* event) {
    // The view window may be half destroyed when its image's last events arrive: compare
    // against the image itself, never reach it through the window.
    auto* image = watched == image_ ? qobject_cast<QWidget*>(watched) : nullptr;
    if (image && event->type() == QEvent::Resize) {
        if (layer_) layer_->setGeometry(image->rect());
        return false;
    }
    if (image && IsProbeClick(event, armed_)) {
        armed_ = false;
        image->unsetCursor();
        const ScreenPoint pixel = PixelAt(event);
        ProbePixel(pixel);
        return true;
    }
    if (texture_ && watched == texture_ && IsProbeClick(event, false)) {
        const ScreenPoint texel = PixelAt(event);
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
    KeepCoverage(inspection, pass);
    return true;
}

void TInspector::KeepCoverage(const Inspection& inspection, const InspectedPass& pass) {
    covered_ = window_.View.ViewPicture;
    coverage_map_ = CoverageMap(inspection.coverage, pass.view.ViewPicture);
    figures_ = inspection.coverage.Summary();
    coverage_valid_ = true;
    coverage_message_.clear();
}

void TInspector::ProbePixel(ScreenPoint pixel) {
    const Picture& picture = window_.View.ViewPicture;
    if (pixel.X < 0 || pixel.X >= picture.Width() || pixel.Y < 0 || pixel.Y >= picture.Height()) return;
    Inspection inspection(picture.Width(), picture.Height());
    inspection.ProbePixel(pixel);
    InspectedPass pass;
    QString message;
    probed_ = pixel;
    landed_.reset();
    if (!Inspect(inspection, pass, message)) {
        Window->ShowMessage(message);
    } else {
        Window->ShowPixel(pass.view, inspection.pixels.front(), inspection.coverage.IsHole(pixel));
    }
    Layer->update();
}

void TInspector::ProbeTexel(int column, int row) {
    const Picture& picture = window_.View.ViewPicture;
    Inspection inspection(picture.Width(), picture.Height());
    inspection.ProbeTexel(column, row);
    InspectedPass pass;
    QString message;
    probed_.reset();
    landed_.reset();
    if (!Inspect(inspection, pass, message)) {
        Window->ShowMessage(message);
    } else {
        const TexelProbe& probe = inspection.texels.front();
        for (const TexelVisit& visit : probe.visits)
            if (visit.written) landed_ = visit.screen;
        Window->ShowTexel(pass.view, probe);
    }
    Layer->update();
}

const Picture* TInspector::CoverageMapShown() {
    const bool stale = !(covered_ == window_.View.ViewPicture);
    if (stale && !refresh_queued_) {
        // Not from inside a paint: the pass runs again once the event loop is free.
        refresh_queued_ = true;
        QTimer::singleShot(0, this, [this] { RefreshCoverage(); });
    }
    return coverage_valid_ && !stale ? &coverage_map_ : nullptr;
}

void TInspector::RefreshCoverage() {
    refresh_queued_ = false;
    if (!CoverageAction->isChecked() || covered_ == window_.View.ViewPicture) return;
    const Picture& picture = window_.View.ViewPicture;
    Inspection inspection(picture.Width(), picture.Height());
    InspectedPass pass;
    QString message;
    if (!Inspect(inspection, pass, message)) {
        // Not again for this picture.
        covered_ = picture;
        coverage_valid_ = false;
        coverage_message_ = message;
    }
    Layer->update();
}

bool TInspector::OverlayOfView(ViewOverlay& overlay) const {
    return SweepFinished(window_.View) && OverlayOf(window_.View, overlay);
}

}  // namespace terrella
