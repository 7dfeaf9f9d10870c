#pragma once
// The view window Draw3D: the view state TDraw3D, and a frameless window whose Image shows
// the view picture, the very bytes the render pass writes. Ctrl+S saves the view.
#include <QFrame>
#include <QString>
#include <QWidget>

#include <functional>

#include "pictures/image_control.h"
#include "view/draw3d.h"

namespace terrella {

class TViewWindow : public QWidget {
public:
    TViewWindow();

    TDraw3D View;          // the view picture and every field of a render
    QFrame* Panel;         // raised bevel of one pixel
    TImage* Image;         // shows View.ViewPicture, its pixel (0, 0) at window pixel (1, 1)
    TImage* MemoryImage;   // hidden; no operation uses it

    // View.InitPicture, and Panel and Image given the picture's size (no longer filling
    // the window).
    void InitPicture(int width, int height);

    // Asks where to save the view; an empty name cancels. A save dialog by default.
    std::function<QString()> ChooseSaveFile;
    // The view picture into a PNG or BMP file chosen by ChooseSaveFile, by its extension.
    void SaveView();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool aligned_ = true;  // Panel and Image fill the window until InitPicture
};

extern TViewWindow* Draw3D;

}  // namespace terrella
