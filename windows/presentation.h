#pragma once
// Presentation mode, for a projector in a lecture hall: the view window fills its screen, the
// picture enlarged by the largest whole number that fits (each pixel a crisp block; the rest
// black), the panel hidden until the pointer reaches the screen's top-left corner, and the
// inspector, the legend and the labels in a large font. F11 or "Presentation" in the view's
// menu enters it; Escape or F11 again leaves it, and every window it moved or hid returns to
// its place and size. The hand and the inspector keep working: the picture's image maps
// every pointer position back to the picture's own pixels (TImage::PicturePoint).
#include <QAction>
#include <QFont>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QWidget>

namespace terrella {

class TViewWindow;

class TPresentation : public QObject {
public:
    explicit TPresentation(TViewWindow& view);

    QAction* Action;       // "Presentation", F11 anywhere in the program; checked while on
    QAction* LeaveAction;  // Escape, while on

    // The control panel, hidden while presenting; the view window does not know it.
    void SetPanel(QWidget* panel) { panel_ = panel; }
    bool Active() const { return active_; }
    // The picture's enlargement: 1 outside presentation.
    int Scale() const { return scale_; }

    void Enter();
    void Leave();
    // The picture centred on the window at the largest whole scale; the view window calls it
    // whenever its size changes while presenting.
    void Layout();
    // The pointer's place decides whether the panel shows.
    void FollowPointer();

    // The largest whole number n with n·picture within `screen`; at least 1.
    static int WholeScale(QSize screen, QSize picture);
    // The text size of the inspector, the legend and the labels while presenting, in pixels.
    static constexpr int kFontPixels = 22;
    // How near the screen's top-left corner the pointer calls the panel, in pixels.
    static constexpr int kCornerPixels = 8;

private:
    TViewWindow& view_;
    QPointer<QWidget> panel_;
    QTimer pointer_;
    bool active_ = false;
    int scale_ = 1;
    // What leaving gives back.
    QRect viewPlace_, panelPlace_;         // the windows' geometry
    QRect panelGeometry_, imageGeometry_;  // of the view window's frame and image
    QPalette palette_;
    bool panelShown_ = false;
    QFont inspectorFont_;
    int frameStyle_ = 0;
};

}  // namespace terrella
