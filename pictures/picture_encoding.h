#pragma once
// The view picture as the bytes of a file: a 24-bit Windows bitmap or a PNG.
#include <QByteArray>

#include "view/picture.h"

namespace terrella {

// A bitmap of 24 bits a pixel, bottom-up rows padded to four bytes: the picture's own row
// layout, so each row is written as it stands.
QByteArray EncodeBmp(const Picture& picture);

// A PNG of 8-bit RGB. Empty when the encoder fails.
QByteArray EncodePng(const Picture& picture);

}  // namespace terrella
