#include "pictures/image_control.h"

#include <QPainter>

#include "pictures/picture_file.h"

namespace terrella {

TImage::TImage(QWidget* parent, Picture* shown) : QWidget(parent), shown_(shown ? shown : &own_) {}

void TImage::LoadFromFile(const QString& fileName) {
    LoadPicture(fileName, Bitmap());
    if (AutoSize && !Bitmap().Empty()) resize(Bitmap().Width(), Bitmap().Height());
    update();
}

void TImage::paintEvent(QPaintEvent* /*event*/) {
    if (Bitmap().Empty()) return;
    QPainter painter(this);
    // The picture's own bytes, wrapped: what the render pass wrote is what is painted.
    painter.drawImage(0, 0, AsQImage(Bitmap()));
}

}  // namespace terrella
