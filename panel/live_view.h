#pragma once
// Live exploration in the view window. Dragging turns the globe (left button) or moves the
// light (Shift+left or the middle button), the wheel zooms the world window about the
// pointer, the arrow keys (Shift: the light) step by 5 degrees and + and - zoom. The panel's
// fields follow, and each frame is a whole render from the texts they then show, so "Start"
// draws the same picture: no gauge, no refresh every 50 rows, one repaint at the end.
//
// Events that arrive while a frame is drawn only note the newest wish; one frame follows
// them all, so frames never nest or queue. While a "Start" render runs, frames wait for it.
#include <QObject>
#include <QPointF>
#include <QTimer>

#include <optional>
#include <string>

#include "view/parameters.h"

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace terrella {

class TControl_Panel;
class TViewWindow;

class TLiveView : public QObject {
public:
    // Watches the view window's picture (mouse, wheel) and the window itself (keys).
    TLiveView(TControl_Panel& panel, TViewWindow& view);

    // Frames drawn so far.
    int Frames() const { return frames_; }
    // A frame is asked for and not drawn yet.
    bool Pending() const { return wanted_.has_value(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Hand { None, View, Light };

    bool Press(const QMouseEvent& event);
    void Drag(const QMouseEvent& event);
    void Release();
    void Wheel(const QWheelEvent& event);
    bool Key(const QKeyEvent& event);

    // What the fields read, or the newest wish not drawn yet.
    ParameterTexts Current() const;
    // A gesture's outcome: asks for a frame unless one is pending already. An error from a
    // gesture waits for the end of a drag (one box, not one per move); elsewhere it is shown.
    template <class Gesture>
    void Want(Gesture&& gesture);
    void DrawFrame();
    void Report(const std::string& message);
    void ShowInFields(const ParameterTexts& texts);

    TControl_Panel& panel_;
    TViewWindow& view_;
    QTimer frameTimer_;
    std::optional<ParameterTexts> wanted_;
    std::optional<ParameterTexts> drawn_;  // the texts of the last frame
    int frames_ = 0;

    Hand hand_ = Hand::None;
    QPointF pressedAt_;
    ParameterTexts atPress_;
    std::optional<std::string> dragError_;  // the latest error of the drag under way
};

}  // namespace terrella
