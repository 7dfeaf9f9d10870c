#include "pictures/picture_file.h"

#include <algorithm>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "numeric/error.h"
#include "pictures/bitmap_decoder.h"
#include "pictures/both_at_once.h"
#include "pictures/picture_encoding.h"
#include "pictures/whole_file.h"

namespace terrella {

PictureDecoders StandardDecoders() { return {DecodeBitmap, DecodePng, nullptr}; }

namespace {

// Reads rows of `rowBytes` each from `offset` on; returns how many bytes were read. A large
// read's second half is read beside its first.
std::size_t ReadRows(const InputFile& file, std::size_t offset, std::span<const std::span<std::uint8_t>> rows,
                     std::size_t rowBytes) {
    constexpr std::size_t kLargeRead = std::size_t(4) << 20;
    if (rows.size() * rowBytes < kLargeRead) return file.ReadAt(offset, rows);
    const std::size_t half = rows.size() / 2;
    std::size_t firstRead = 0, secondRead = 0;
    BothAtOnce([&] { firstRead = file.ReadAt(offset, rows.first(half)); },
               [&] { secondRead = file.ReadAt(offset + half * rowBytes, rows.subspan(half)); });
    return firstRead + secondRead;  // a file that ends in the first half has no second
}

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
    if (ReadRows(file, rows->start, parts, rows->rowBytes) != wanted) throw Error(kStreamReadError);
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
