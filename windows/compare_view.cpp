/*
 * Lays the inverse mapping's picture, or its difference from the forward one, over the view's
 * image and computes both on demand. The actions and the divider hold the state; a change to them
 * places the handle and asks the layer to repaint. Painting then pulls the pictures through
 * InversePicture and DifferencePictureShown, which reuse their results until Stale finds another
 * pass or filter. The difference is built from the inverse picture, so a new inverse pass discards
 * it. Divider columns count picture pixels; widget geometry is those times the scale.
 */
#include "windows/compare_view.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <iterator>

#include "numeric/error.h"
#include "pictures/qt_picture.h"
#include "render/inspection.h"
#include "view/view_fields.h"
#include "windows/background_window.h"
#include "windows/inspector.h"
#include "windows/legend_box.h"
#include "windows/overlay_layer.h"
#include "windows/texture_window.h"
#include "windows/view_window.h"

namespace terrella {
namespace {

// The words on the view, beside the divider and in the legend.
constexpr const char* kForwardSide = "forward: texel to pixel";
constexpr const char* kInverseSide = "inverse: pixel to texel";

// A label on a dark plate, legible over any picture.
void PaintPlate(QPainter& painter, const QRect& plate, const QString& text) {
    painter.fillRect(plate, QColor(0, 0, 0, 190));
    painter.setPen(Qt::white);
    painter.drawText(plate, Qt::AlignCenter, text);
}

// Holds no picture of its own: each paint asks the compare view, and that request may run the
// inverse pass. It covers the whole image widget, so it lets the mouse through to what lies
// beneath.
class TCompareLayer : public QWidget {
public:
    TCompareLayer(QWidget* image, TCompareView& compare) : QWidget(image), compare_(compare) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(image->rect());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Everything below in the picture's own pixels, as the overlays are painted.
        const int scale = compare_.Scale();
        painter.scale(scale, scale);
        if (compare_.FontPixels() > 0) {
            QFont large = font();
            // The painter's scale enlarges text too, so the size is divided by it first, rounding
            // up: 20 pixels at scale 3 give (20 + 2) / 3 = 7, drawn 21 high.
            large.setPixelSize((compare_.FontPixels() + scale - 1) / scale);
            painter.setFont(large);
        }
        if (compare_.DifferenceAction->isChecked()) {
            if (const Picture* difference = compare_.DifferencePictureShown())
                painter.drawImage(0, 0, AsQImage(*difference));
            // The legend is painted without a difference picture as well, since it then carries
            // the message.
            PaintLegend(painter);
            return;
        }
        const Picture* inverse = compare_.InversePicture();
        if (!inverse) {
            if (!compare_.Message().isEmpty()) PaintPlate(painter, MessagePlate(painter), compare_.Message());
            return;
        }
        const int divider = compare_.Divider();
        // Source and target are the same rectangle, so each inverse pixel lies exactly over its
        // forward one. With a width of 640 and the divider at 300, columns 300 to 639 are covered.
        const QRect right(divider, 0, inverse->Width() - divider, inverse->Height());
        painter.drawImage(right, AsQImage(*inverse), right);
        // The divider: a light line with dark edges, visible over light and dark alike.
        painter.fillRect(QRect(divider - 2, 0, 4, Height()), QColor(0, 0, 0, 160));
        painter.fillRect(QRect(divider - 1, 0, 2, Height()), Qt::white);
        const QFontMetrics metrics = painter.fontMetrics();
        const int plateHeight = metrics.height() + 4;
        const QString forward = QString::fromUtf8(kForwardSide), inverseText = QString::fromUtf8(kInverseSide);
        const int forwardWidth = metrics.horizontalAdvance(forward) + 10;
        // A label is left out when it does not fit on its side: a plate 100 wide needs the divider
        // at column 106 or later.
        if (divider - forwardWidth - 6 >= 0)
            PaintPlate(painter, QRect(divider - forwardWidth - 6, 6, forwardWidth, plateHeight), forward);
        const int inverseWidth = metrics.horizontalAdvance(inverseText) + 10;
        if (divider + 6 + inverseWidth <= Width())
            PaintPlate(painter, QRect(divider + 6, 6, inverseWidth, plateHeight), inverseText);
    }

private:
    // The layer's size in the picture's pixels.
    int Width() const { return width() / compare_.Scale(); }
    int Height() const { return height() / compare_.Scale(); }

    // The width is capped to leave 8 pixels free on both sides, so a long message is not given a
    // plate wider than the view.
    QRect MessagePlate(const QPainter& painter) const {
        const QFontMetrics metrics = painter.fontMetrics();
        return {8, 8, std::min(Width() - 16, metrics.horizontalAdvance(compare_.Message()) + 12), metrics.height() + 4};
    }

    void PaintLegend(QPainter& painter) {
        // DifferencePictureShown must run before Counts is read, because that call fills the
        // counts.
        const QStringList figures{compare_.DifferencePictureShown()
                                      ? QString::fromStdString(DifferenceFigureLine(compare_.Counts()))
                                      : compare_.Message()};
        std::vector<LegendClass> classes;
        for (const DifferenceLegendEntry& entry : kDifferenceLegend)
            classes.push_back({QString::fromUtf8(entry.label),
                               QColor(entry.colour.red, entry.colour.green, entry.colour.blue),
                               entry.kind == DifferenceClass::Same});
        PaintLegendBox(painter, Height(), QString::fromUtf8(kDifferenceTitle), classes, figures);
    }

    TCompareView& compare_;
};

}  // namespace

TCompareView::TCompareView(TViewWindow& window)
    : QObject(&window),
      CompareAction(new QAction(QStringLiteral("Compare"), this)),
      DifferenceAction(new QAction(QStringLiteral("Difference"), this)),
      BilinearAction(new QAction(QStringLiteral("Bilinear texels"), this)),
      Layer(new TCompareLayer(window.Image, *this)),
      Handle(new QWidget(window.Image)),
      window_(window),
      image_(window.Image) {
    CompareAction->setCheckable(true);
    CompareAction->setToolTip(QStringLiteral("The forward pass left of the divider, the inverse mapping right of it"));
    DifferenceAction->setCheckable(true);
    BilinearAction->setCheckable(true);
    // This handler and the next keep one rule: Difference is never left on with Compare off. They
    // may set each other's action, but toggled is emitted only on a real change, so the calls end.
    connect(CompareAction, &QAction::toggled, this, [this](bool on) {
        if (!on) DifferenceAction->setChecked(false);
        Changed();
    });
    connect(DifferenceAction, &QAction::toggled, this, [this](bool on) {
        if (on) CompareAction->setChecked(true);
        Changed();
    });
    connect(BilinearAction, &QAction::toggled, this, [this] { Changed(); });
    // Under the inspector's marks and overlays, which stay on top of whatever is shown.
    if (window.Inspector && window.Inspector->Layer) Layer->stackUnder(window.Inspector->Layer);
    Handle->setCursor(Qt::SplitHCursor);
    Handle->setToolTip(QStringLiteral("Drag: move the divider"));
    Handle->installEventFilter(this);
    image_->installEventFilter(this);
    // Both toggles start unchecked, so this hides the layer and the handle.
    Changed();
}

CompareMode TCompareView::Mode() const {
    if (!CompareAction->isChecked()) return CompareMode::Off;
    return DifferenceAction->isChecked() ? CompareMode::Difference : CompareMode::Divided;
}

CompareState TCompareView::State() const {
    return {Mode(), divider_, BilinearAction->isChecked() ? TextureFilter::Bilinear : TextureFilter::Nearest};
}

// The closing Changed is needed because setChecked emits nothing when the value stays the same; a
// state that differs only in its divider would otherwise not be shown.
void TCompareView::SetState(const CompareState& state) {
    divider_ = state.divider;
    BilinearAction->setChecked(state.filter == TextureFilter::Bilinear);
    CompareAction->setChecked(state.mode != CompareMode::Off);
    DifferenceAction->setChecked(state.mode == CompareMode::Difference);
    Changed();
}

void TCompareView::SetDivider(int column) {
    // The width itself is allowed: at 640 of 640 the inverse side is empty, at 0 it fills the
    // picture.
    divider_ = std::clamp(column, 0, window_.View.ViewPicture.Width());
    PlaceHandle();
    Layer->update();
}

void TCompareView::SetPresentation(int scale, int fontPixels) {
    // The scale is a divisor in the painting and dragging code, so it is kept at 1 or more.
    scale_ = std::max(1, scale);
    fontPixels_ = fontPixels;
    PlaceHandle();
    Layer->update();
}

void TCompareView::Changed() {
    const CompareMode mode = Mode();
    Layer->setVisible(mode != CompareMode::Off);
    PlaceHandle();
    Handle->setVisible(mode == CompareMode::Divided);
    Handle->raise();
    Layer->update();
}

void TCompareView::PlaceHandle() {
    // The odd width centres the area on the divider: column 100 at scale 2 gives x = 197 and width
    // 7, so 197 to 203 around 200.
    Handle->setGeometry(divider_ * scale_ - kGrabHalfWidth, 0, 2 * kGrabHalfWidth + 1, image_->height());
}

bool TCompareView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == image_ && event->type() == QEvent::Resize) {
        Layer->setGeometry(image_->rect());
        PlaceHandle();
        // Returning false lets the image handle its own resize as well.
        return false;
    }
    if (watched != Handle) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
            dragging_ = true;
            return true;
        case QEvent::MouseMove:
            if (!dragging_) return false;
            // The handle moves under the pointer during the drag, so the position is first mapped
            // to the image, which stays put. Image x 450 at scale 2 becomes column 225.
            SetDivider(Handle->mapToParent(static_cast<QMouseEvent*>(event)->position()).toPoint().x() / scale_);
            return true;
        case QEvent::MouseButtonRelease: dragging_ = false; return true;
        default: return false;
    }
}

bool TCompareView::Stale() const {
    // The empty optional is tested first because the later terms read through it. The picture is
    // compared as well as the set-up fields, so a change in either calls for a new inverse pass.
    return !drawnFor_ || State().filter != inverseFilter_ || !(drawnFor_->ViewPicture == window_.View.ViewPicture) ||
           !SameFields(FieldRole::SetUp, *drawnFor_, window_.View);
}

// The view state and filter are recorded before the pass runs. A pass that raises Error therefore
// does not count as stale, and its message stays instead of the pass being retried at every
// repaint.
void TCompareView::DrawInverse() {
    drawnFor_ = window_.View;
    inverseValid_ = false;
    difference_.reset();
    differenceTried_ = false;
    message_.clear();
    if (!FormOfTexture || !FormOfBackGround) {
        message_ = QStringLiteral("The texture and background windows are missing.");
        return;
    }
    const TImage& texture = *FormOfTexture->Image1;
    const Picture& picture = window_.View.ViewPicture;
    inverse_ = PassInputsOf(window_.View);
    inverse_.InitPicture(picture.Width(), picture.Height());
    inverseFilter_ = State().filter;
    try {
        InversePass(inverse_, texture.Bitmap(), texture.width(), texture.height(), FormOfBackGround->Image1->Bitmap(),
                    inverseFilter_, &tables_);
        // Reached only when the pass returns normally; after an Error the half-drawn picture stays
        // marked invalid.
        inverseValid_ = true;
    } catch (const Error& error) {
        message_ = QStringLiteral("The inverse mapping stopped: %1").arg(QString::fromUtf8(error.what()));
    }
}

// The pointer refers to a member that the next DrawInverse overwrites, so ask again at each use
// instead of keeping it.
const Picture* TCompareView::InversePicture() {
    // While a pass is under way the view shows it alone.
    if (!SweepFinished(window_.View)) return nullptr;
    if (Stale()) DrawInverse();
    return inverseValid_ ? &inverse_.ViewPicture : nullptr;
}

const Picture* TCompareView::DifferencePictureShown() {
    // This call comes first because it may start a new pass, which clears differenceTried_. A
    // picture from it also means both source windows were there when it was drawn.
    if (!InversePicture()) return nullptr;
    if (!differenceTried_) {
        // Set before the work, so a pass that cannot be inspected is tried once, not at every
        // repaint.
        differenceTried_ = true;
        const TImage& texture = *FormOfTexture->Image1;
        const Picture& shown = window_.View.ViewPicture;
        Inspection inspection(shown.Width(), shown.Height());
        InspectedPass pass;
        const std::string reason = InspectShownPass(window_.View, texture.Bitmap(), texture.width(), texture.height(),
                                                    FormOfBackGround->Image1->Bitmap(), inspection, pass);
        if (!reason.empty()) {
            message_ = QString::fromStdString(reason);
        } else {
            difference_ = DifferencePicture(pass.view, shown, inverse_.ViewPicture, inspection.coverage);
            counts_ = CountDifferences(pass.view, shown, inverse_.ViewPicture, inspection.coverage);
        }
    }
    return difference_ ? &*difference_ : nullptr;
}

bool TCompareView::OnInverseSide(ScreenPoint pixel) {
    // The divider's own column belongs to the inverse side, as in the painting: with the divider
    // at 300, pixel 299 is forward and 300 inverse. InversePicture comes last because it may run a
    // whole pass.
    return Mode() == CompareMode::Divided && pixel.X >= divider_ && InversePicture();
}

// Call this only after OnInverseSide has returned true: the window pointers are used unchecked,
// and inverse_ must hold a finished pass. The recorded filter is used, so the journey matches the
// picture drawn.
PixelJourney TCompareView::JourneyOf(ScreenPoint pixel) {
    const TImage& texture = *FormOfTexture->Image1;
    return InverseJourney(inverse_, texture.Bitmap(), texture.width(), texture.height(),
                          FormOfBackGround->Image1->Bitmap(), inverseFilter_, pixel);
}

}  // namespace terrella
