#include "pictures/picture_file.h"

#include <algorithm>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "numeric/error.h"
#include "pictures/bitmap_decoder.h"
#include "pictures/picture_encoding.h"
#include "pictures/whole_file.h"

namespace terrella {

PictureDecoders StandardDecoders() { return {DecodeBitmap, DecodePng, nullptr}; }

namespace {

// A bitmap whose rows are the picture's own layout is read straight into the picture, bottom-up
// files filling from the last row: no copy of the file in memory, no second copy of the rows.
// Its rules are still the one decoder's (PlainBitmapRows).
std::optional<Picture> ReadPlainBitmap(const InputFile& file) {
    std::uint8_t head[kBitmapHeadBytes];
    const std::size_t headSize = std::min(file.Size(), kBitmapHeadBytes);
    if (file.ReadAt(0, std::span(head, headSize)) != headSize) throw Error(kStreamReadError);
    const std::optional<BitmapRowsInFile> rows = PlainBitmapRows(head, file.Size());
    if (!rows) return std::nullopt;
    Picture picture(rows->width, rows->rows, Picture::Unfilled{});
    std::vector<std::span<std::uint8_t>> parts(std::size_t(rows->rows));
    for (int r = 0; r < rows->rows; ++r)
        parts[std::size_t(r)] = std::span(picture.ScanLine(rows->PictureRow(r)), rows->rowBytes);
    const std::size_t wanted = rows->rowBytes * std::size_t(rows->rows);
    if (file.ReadAt(rows->start, parts) != wanted) throw Error(kStreamReadError);
    WhitenRowPadding(picture);
    return picture;
}

}  // namespace

void LoadPicture(const std::string& fileName, Picture& picture, const PictureUse& use,
                 const PictureDecoders& decoders) {
    // The extension is looked at first: an unknown kind is refused before any open.
    PictureKindOf(fileName);
    const InputFile file(fileName);
    picture =
        DecodePictureFile(fileName, file.Size(), use, decoders, [&](PictureKind kind, const PictureDecoder& decoder) {
            if (kind == PictureKind::Bitmap)
                if (std::optional<Picture> plain = ReadPlainBitmap(file)) return *std::move(plain);
            const FileContents bytes(file);
            return DecodeFileBytes(kind, decoder, bytes.data(), bytes.size());
        });
}

void SavePicture(const Picture& picture, const std::string& fileName) {
    if (!IsSavablePictureName(fileName)) throw Error(Format(kUnknownExtension, {FileExtension(fileName)}));
    if (picture.Empty()) throw Error(kEmptyPicture);
    const bool bitmap = PictureKindOf(fileName) == PictureKind::Bitmap;
    const FileBytes bytes = bitmap ? EncodeBmp(picture) : EncodePng(picture);
    if (bytes.empty()) throw Error(kStreamWriteError);
    WriteWholeFile(fileName, bytes);
}

}  // namespace terrella
