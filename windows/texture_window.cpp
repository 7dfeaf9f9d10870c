#include "windows/texture_window.h"

#include "windows/form_font.h"

namespace terrella {

TFormOfTexture* FormOfTexture = nullptr;

TFormOfTexture::TFormOfTexture() : TPictureWindow(QStringLiteral("Texture")) {
    setFont(FormFont(10));
    move(49, 402);
    resize(469 - kFrameWidth, 331 - kFrameHeight);
    // The designed size stays until a picture is loaded.
    Image1->setGeometry(0, 0, 461, 304);
    Image1->AutoSize = true;
    Image1->Use = [] { return kTexture; };
}

}  // namespace terrella
