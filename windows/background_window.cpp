#include "windows/background_window.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include "windows/form_font.h"

namespace terrella {

TFormOfBackGround* FormOfBackGround = nullptr;

TFormOfBackGround::TFormOfBackGround() : TPictureWindow(QStringLiteral("Background")) {
    setFont(FormFont(11));
    move(276, 375);
    resize(443 - kFrameWidth, 329 - kFrameHeight);
    // Fixed size, no stretching: the top-left 435 x 302 pixels of the background.
    Image1->setGeometry(0, 0, 435, 302);
}

void TFormOfBackGround::closeEvent(QCloseEvent* event) {
    event->accept();
    QCoreApplication::quit();
}

}  // namespace terrella
