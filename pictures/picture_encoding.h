#pragma once
// The picture as the bytes of a file and back: a 24-bit Windows bitmap or a PNG (libpng).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "view/picture.h"

namespace terrella {

using FileBytes = std::vector<std::uint8_t>;

// A bitmap of 24 bits a pixel, bottom-up rows padded to four bytes: the picture's own row
// layout, so each row is written as it stands.
FileBytes EncodeBmp(const Picture& picture);

// A PNG of 8-bit RGB. Empty when the encoder fails.
FileBytes EncodePng(const Picture& picture);

// Any PNG into the 24-bit picture: palette indices become their colours, grey becomes equal
// red, green and blue, samples of fewer than 8 bits are spread over 0..255, 16-bit samples
// are rounded to 8 bits, an alpha channel is dropped (the colour under it is kept) and the
// file's gamma is not applied: the page reads PNG by these rules too. Raises "PNG image is
// not valid" for a file libpng refuses, the size limits before any pixel is decoded.
Picture DecodePng(const std::uint8_t* bytes, std::size_t size);

}  // namespace terrella
