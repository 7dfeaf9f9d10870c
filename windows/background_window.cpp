#include "windows/background_window.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include "windows/form_font.h"
#include "windows/view_window.h"

namespace terrella {

TFormOfBackGround* FormOfBackGround = nullptr;

TFormOfBackGround::TFormOfBackGround() : TPictureWindow(QStringLiteral("Background")) {
    setFont(FormFont(11));
    move(276, 375);
    resize(443 - kFrameWidth, 329 - kFrameHeight);
    // Fixed size, no stretching: the top-left 435 x 302 pixels of the background.
    Image1->setGeometry(0, 0, 435, 302);
    // Every render copies the background over the whole view picture.
    Image1->Use = [] {
        if (Draw3D == nullptr) return kAnyPicture;
        return BackgroundFor(Draw3D->View.ViewPicture.Width(), Draw3D->View.ViewPicture.Height());
    };
}

void TFormOfBackGround::closeEvent(QCloseEvent* event) {
    event->accept();
    QCoreApplication::quit();
}

}  // namespace terrella
