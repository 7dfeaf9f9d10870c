#pragma once
// The texture window: holds the texture picture. Its Image1 takes the size of every
// picture loaded into it, and the render pass takes the texture's size from Image1.
#include "windows/picture_window.h"

namespace terrella {

class TFormOfTexture : public TPictureWindow {
public:
    TFormOfTexture();
};

extern TFormOfTexture* FormOfTexture;

}  // namespace terrella
