#include "windows/image_control.h"

#include <QPainter>

#include "pictures/qt_picture.h"
#include "windows/application.h"

namespace terrella {

TImage::TImage(QWidget* parent, Picture* shown) : QWidget(parent), shown_(shown ? shown : &own_) {}

void TImage::LoadFromFile(const QString& fileName) {
    if (holds_ > 0) {
        // The running pass finishes on the picture it started with.
        waitingLoads_ << fileName;
        return;
    }
    LoadPicture(fileName, Bitmap(), Use());
    fileName_ = fileName;
    if (AutoSize && !Bitmap().Empty()) resize(Bitmap().Width(), Bitmap().Height());
    update();
    emit PictureLoaded();
}

void TImage::ReleaseAfterRender() {
    if (--holds_ > 0) return;
    while (holds_ == 0 && !waitingLoads_.isEmpty()) {
        const QString fileName = waitingLoads_.takeFirst();
        RunHandler([&] { LoadFromFile(fileName); });
    }
}

void TImage::paintEvent(QPaintEvent* /*event*/) {
    if (Bitmap().Empty()) return;
    QPainter painter(this);
    // The picture's own bytes, wrapped: what the render pass wrote is what is painted.
    const QImage image = AsQImage(Bitmap());
    if (Scale == 1) {
        painter.drawImage(0, 0, image);
    } else {
        // Without smoothing, the painter enlarges by repeating pixels: crisp blocks.
        painter.drawImage(QRect(0, 0, image.width() * Scale, image.height() * Scale), image);
    }
}

}  // namespace terrella
