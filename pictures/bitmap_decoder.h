#pragma once
// Windows bitmap files decoded into the 24-bit picture: every depth the loader takes (1, 4,
// 8, 16, 24 and 32 bits; uncompressed, run-length or bit-field rows), after the header checks
// of pictures/picture_rules.h. The desktop program, terrella-render and the page all decode
// bitmaps here, so each reads every bitmap alike, byte for byte.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "view/picture.h"

namespace terrella {

// Raises Error with the loader's message for a file it refuses. An empty file gives an
// empty picture.
Picture DecodeBitmap(const std::uint8_t* bytes, std::size_t size);

// Where the rows of a bitmap stand in its file when each is a picture row as it stands (24
// bits a pixel, uncompressed): a loader may then read them straight into the picture,
// without the file in memory first.
struct BitmapRowsInFile {
    std::size_t start = 0;     // the file's offset of its first row
    std::size_t rowBytes = 0;  // from one row to the next, in the file as in the picture
    int width = 0, rows = 0;
    bool topDown = false;  // the file's first row is the picture's top row
    int PictureRow(int fileRow) const { return topDown ? fileRow : rows - 1 - fileRow; }
};

// The bytes a bitmap's headers take, all PlainBitmapRows reads.
inline constexpr std::size_t kBitmapHeadBytes = 14 + 40;

// For a file of `fileSize` bytes whose first min(fileSize, kBitmapHeadBytes) bytes are
// `head`: where its rows stand when they can be read straight into the picture; nothing when
// the file is to be decoded whole (DecodeBitmap). Raises DecodeBitmap's message for headers
// it refuses.
std::optional<BitmapRowsInFile> PlainBitmapRows(const std::uint8_t* head, std::size_t fileSize);

// Makes each row's padding white, as DecodeBitmap leaves it: for a picture whose rows were
// read with the file's own padding.
void WhitenRowPadding(Picture& picture);

}  // namespace terrella
