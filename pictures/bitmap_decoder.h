#pragma once
// Windows bitmap files decoded into the 24-bit picture: every depth the loader takes (1, 4,
// 8, 16, 24 and 32 bits; uncompressed, run-length or bit-field rows), after the header checks
// of pictures/picture_rules.h. The desktop program, terrella-render and the page all decode
// bitmaps here, so each reads every bitmap alike, byte for byte.
#include <cstddef>
#include <cstdint>

#include "view/picture.h"

namespace terrella {

// Raises Error with the loader's message for a file it refuses. An empty file gives an
// empty picture.
Picture DecodeBitmap(const std::uint8_t* bytes, std::size_t size);

}  // namespace terrella
