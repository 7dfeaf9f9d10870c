#pragma once
// The view window Draw3D: the view state TDraw3D, and a frameless window whose Image shows
// the view picture, the very bytes the render pass writes. Its context menu holds what a user
// does with the view ("Save view…", Ctrl+S, anywhere in the program) and the inspector's
// items; Ctrl+click probes a pixel.
#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QString>
#include <QWidget>

#include <functional>

#include "view/draw3d.h"
#include "windows/image_control.h"

namespace terrella {

class TCompareView;
class TInspector;
class TPresentation;

class TViewWindow : public QWidget {
public:
    TViewWindow();

    TDraw3D View;                 // the view picture and every field of a render
    QFrame* Panel;                // raised bevel of one pixel
    TImage* Image;                // shows View.ViewPicture, its pixel (0, 0) at window pixel (1, 1)
    TImage* MemoryImage;          // hidden; no operation uses it
    TInspector* Inspector;        // probes, coverage and overlays, drawn over Image
    TCompareView* Compare;        // the forward and the inverse picture together, drawn over Image
    TPresentation* Presentation;  // the view on a whole screen (F11)

    // View.InitPicture, and Panel and Image given the picture's size (no longer filling
    // the window).
    void InitPicture(int width, int height);

    // The view's context menu. Further items are added with ContextMenu->addAction; one
    // that has a shortcut is also added to the window (addAction) so that the shortcut
    // works while the menu is closed.
    QMenu* ContextMenu;
    QAction* SaveAction;            // "Save view…", Ctrl+S
    QAction* ShowBackgroundAction;  // "Show background window": raised above the view
    QAction* ShowTextureAction;     // "Show texture window", likewise

    // Asks where to save the view, starting in `folder`; an empty name cancels. A save
    // dialog by default.
    std::function<QString(const QString& folder)> ChooseSaveFile;
    // The view picture into a PNG or BMP file chosen by ChooseSaveFile, by its extension,
    // written whole or not at all.
    void SaveView();
    // Where the next save starts: the folder last saved to, else the user's pictures folder,
    // else the home folder: the first that exists. The dialog offers "view.png" there.
    QString SaveFolder() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool aligned_ = true;     // Panel and Image fill the window until InitPicture
    QString lastSaveFolder_;  // for this run only: nothing is kept between runs
};

// The view window's help: what the hand can do in it (panel/live_view.h does it).
inline const QString kGestureHelp = QStringLiteral(
    "Drag: turn the globe\n"
    "Shift+drag or middle button: move the light\n"
    "Wheel: zoom about the pointer\n"
    "Arrow keys: turn by 5\u00b0; Shift+arrows: move the light; + and -: zoom\n"
    "Right button: the view's menu; Ctrl+S: save the view");

extern TViewWindow* Draw3D;

}  // namespace terrella
