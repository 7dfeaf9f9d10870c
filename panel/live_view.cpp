#include "panel/live_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>
#include <exception>

#include "numeric/error.h"
#include "panel/control_panel.h"
#include "render/render_view.h"
#include "view/gestures.h"
#include "windows/application.h"
#include "windows/view_window.h"

namespace terrella {
namespace {

// While a "Start" render runs, a frame looks again after this long.
constexpr int kWaitForRenderMs = 15;
// Qt's wheel unit: eighths of a degree, 120 to a notch.
constexpr double kWheelNotch = 120;

// Whether the field's text changed.
bool SetText(TEdit* field, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    if (field->text() == shown) return false;
    field->setText(shown);
    return true;
}

}  // namespace

TLiveView::TLiveView(TControl_Panel& panel, TViewWindow& view) : QObject(&panel), panel_(panel), view_(view) {
    frameTimer_.setSingleShot(true);
    connect(&frameTimer_, &QTimer::timeout, this, [this] { DrawFrame(); });
    view.Image->installEventFilter(this);
    view.installEventFilter(this);
    view.setFocusPolicy(Qt::ClickFocus);  // for the keys
}

bool TLiveView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_.Image) {
        switch (event->type()) {
            case QEvent::MouseButtonPress: return Press(static_cast<const QMouseEvent&>(*event));
            case QEvent::MouseMove:
                if (hand_ == Hand::None) return false;
                Drag(static_cast<const QMouseEvent&>(*event));
                return true;
            case QEvent::MouseButtonRelease:
                if (hand_ == Hand::None) return false;
                if (static_cast<const QMouseEvent&>(*event).buttons() == Qt::NoButton) Release();
                return true;
            case QEvent::Wheel: Wheel(static_cast<const QWheelEvent&>(*event)); return true;
            default: return false;
        }
    }
    if (watched == &view_ && event->type() == QEvent::KeyPress) return Key(static_cast<const QKeyEvent&>(*event));
    return false;
}

bool TLiveView::Press(const QMouseEvent& event) {
    if (hand_ != Hand::None) return true;  // a second button during a drag changes nothing
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    Hand hand = Hand::None;
    if (event.button() == Qt::LeftButton && modifiers == Qt::NoModifier) hand = Hand::View;
    if (event.button() == Qt::LeftButton && modifiers == Qt::ShiftModifier) hand = Hand::Light;
    if (event.button() == Qt::MiddleButton && !(modifiers & Qt::ControlModifier)) hand = Hand::Light;
    // The right button (the menu) and Ctrl+click go on to the window.
    if (hand == Hand::None) return false;
    hand_ = hand;
    pressedAt_ = view_.Image->PicturePoint(event.position());
    atPress_ = Current();
    dragError_.reset();
    return true;
}

void TLiveView::Drag(const QMouseEvent& event) {
    // In the picture's pixels, also where presentation mode shows it enlarged.
    const QPointF at = view_.Image->PicturePoint(event.position());
    const double right = at.x() - pressedAt_.x(), down = at.y() - pressedAt_.y();
    const int width = view_.View.ViewPicture.Width(), height = view_.View.ViewPicture.Height();
    Want([&] {
        return hand_ == Hand::View ? TurnView(atPress_, right, down, width, height)
                                   : MoveLight(atPress_, right, down, width, height);
    });
}

void TLiveView::Release() {
    // The last position's frame now, so that its error, too, is the drag's.
    if (wanted_) DrawFrame();
    hand_ = Hand::None;
    if (dragError_) {
        const Error error(*dragError_);
        dragError_.reset();
        HandleException(error);
    }
}

void TLiveView::Wheel(const QWheelEvent& event) {
    if (hand_ != Hand::None) return;  // the drag's angles are reckoned in the window it began in
    const QPoint delta = event.angleDelta();
    const double notches = (delta.y() != 0 ? delta.y() : delta.x()) / kWheelNotch;
    if (notches == 0) return;
    const QPointF at = view_.Image->PicturePoint(event.position());
    const int width = view_.View.ViewPicture.Width(), height = view_.View.ViewPicture.Height();
    Want([&] { return ZoomWorldWindow(Current(), at.x(), at.y(), std::pow(kZoomStep, notches), width, height); });
}

bool TLiveView::Key(const QKeyEvent& event) {
    if (hand_ != Hand::None) return false;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier) return false;
    const bool light = modifiers == Qt::ShiftModifier;
    int right = 0, down = 0;
    double zoom = 0;
    switch (event.key()) {
        case Qt::Key_Left: right = -1; break;
        case Qt::Key_Right: right = 1; break;
        case Qt::Key_Up: down = -1; break;
        case Qt::Key_Down: down = 1; break;
        case Qt::Key_Plus:
        case Qt::Key_Equal: zoom = kZoomStep; break;
        case Qt::Key_Minus: zoom = 1 / kZoomStep; break;
        default: return false;
    }
    const int width = view_.View.ViewPicture.Width(), height = view_.View.ViewPicture.Height();
    Want([&] {
        // The keys zoom about the middle of the picture.
        if (zoom != 0) return ZoomWorldWindow(Current(), (width - 1) / 2.0, (height - 1) / 2.0, zoom, width, height);
        return light ? StepLight(Current(), right, down) : StepView(Current(), right, down);
    });
    return true;
}

ParameterTexts TLiveView::Current() const { return wanted_ ? *wanted_ : panel_.ParameterFields(); }

template <class Gesture>
void TLiveView::Want(Gesture&& gesture) {
    try {
        ParameterTexts texts = gesture();
        // Already drawn and shown: nothing to do (the hand moved less than a hundredth).
        if (drawn_ && texts == *drawn_ && texts == panel_.ParameterFields()) {
            wanted_.reset();
            return;
        }
        wanted_ = std::move(texts);
    } catch (const std::exception& error) {
        Report(error.what());
        return;
    }
    if (!frameTimer_.isActive()) frameTimer_.start(0);
}

void TLiveView::DrawFrame() {
    if (!wanted_) return;
    if (panel_.Rendering()) {
        frameTimer_.start(kWaitForRenderMs);
        return;
    }
    const ParameterTexts texts = *wanted_;
    wanted_.reset();
    std::optional<std::string> failure;
    try {
        ShowInFields(texts);
        // Exactly what "Start" does with these fields, less the gauge, the refreshes and the
        // events handled at them: the quiet host does nothing.
        RenderHost quiet;
        RenderCounts counts;
        RenderView(view_.View, panel_.ParameterFields(), panel_.PicturesToRender(), quiet, counts);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    drawn_ = texts;
    ++frames_;
    view_.Image->repaint();
    if (failure) Report(*failure);
}

void TLiveView::Report(const std::string& message) {
    if (hand_ != Hand::None) {
        dragError_ = message;
        return;
    }
    HandleException(Error(message));
}

void TLiveView::ShowInFields(const ParameterTexts& texts) {
    bool windowChanged = false;
    for (const Parameter& parameter : kParameters)
        if (SetText(panel_.ParameterField(parameter), texts.*parameter.text) && InWorldWindow(parameter))
            windowChanged = true;
    if (windowChanged) panel_.SetY2();  // EditY2 by its own rule
}

}  // namespace terrella
