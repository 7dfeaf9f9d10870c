#pragma once
// Windows bitmap files decoded into the 24-bit picture, as the desktop loader reads them:
// the same header checks in the same order, the same messages, every depth the loader takes
// (1, 4, 8, 16, 24 and 32 bits; uncompressed, run-length or bit-field rows).
#include <cstddef>
#include <cstdint>

#include "view/picture.h"

namespace terrella::web {

// The desktop loader's messages, word for word.
inline constexpr const char* kBitmapNotValid = "Bitmap image is not valid";
inline constexpr const char* kStreamReadError = "Stream read error";
inline constexpr const char* kPngNotValid = "PNG image is not valid";

// Raises Error with the loader's message for a file it would refuse. An empty file gives
// an empty picture, as on the desktop.
Picture DecodeBitmap(const std::uint8_t* bytes, std::size_t size);

// The loader's size limits: at most 20000 pixels a side and 200 million pixels; raises
// "Picture too large (...)" beyond them.
void CheckPictureSize(std::int64_t width, std::int64_t height);

}  // namespace terrella::web
