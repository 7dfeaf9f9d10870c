#pragma once
// The picture loader's rules, one copy for every front end (the desktop program,
// terrella-render and the page): the kinds of file by extension, the size limits, the checks
// of a bitmap's and a PNG's headers, what a background and a texture must be, and the
// messages. No Qt: the page compiles this file too.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "view/picture.h"

namespace terrella {

// The loader's messages. The first five are the system's own; the others word the cases
// that have no message of their own.
inline constexpr const char* kUnknownExtension = "Unknown picture file extension (.%s)";
inline constexpr const char* kCannotOpen = "Cannot open file %s";
inline constexpr const char* kBitmapNotValid = "Bitmap image is not valid";
inline constexpr const char* kStreamReadError = "Stream read error";
inline constexpr const char* kMetafile = "Metafile pictures (.%s) cannot be shown on this platform";
inline constexpr const char* kPngNotValid = "PNG image is not valid";
inline constexpr const char* kIconNotValid = "Icon image is not valid";
inline constexpr const char* kIconElsewhere = "Icon pictures (.%s) are read only by the desktop program";
inline constexpr const char* kTooLarge =
    "Picture too large (%s x %s pixels; at most 20000 x 20000 and 200 million pixels)";
inline constexpr const char* kTooSmall = "Picture too small for %s (%s x %s pixels; at least %s x %s)";
inline constexpr const char* kStreamWriteError = "Stream write error";
inline constexpr const char* kEmptyPicture = "Cannot save an empty picture";
inline constexpr const char* kOutOfMemory = "Out of memory";

// `pattern` with each "%s" replaced by the next of `values`.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> values);

// The file's own name: what follows the last "/" (or "\", as a browser may pass it).
std::string_view FileNameOf(std::string_view fileName);
// What follows the last "." of the file's own name, as written; empty without one.
std::string_view FileExtension(std::string_view fileName);

enum class PictureKind { Bitmap, Png, Icon };

// The kind by the name's extension, in any case of letters ("bmp", "png", "ico"); raises
// the unknown-extension or the metafile message for any other.
PictureKind PictureKindOf(std::string_view fileName);
// Whether SavePicture writes this kind: ".bmp" or ".png" in any case of letters.
bool IsSavablePictureName(std::string_view fileName);
// "Bitmap image is not valid", "PNG image is not valid" or "Icon image is not valid".
const char* InvalidMessage(PictureKind kind);

// The size limits: at most 20000 pixels a side and 200 million pixels (a 20000 x 10000
// world map); raises "Picture too large (...)" beyond them.
void CheckPictureSize(std::int64_t width, std::int64_t height);

// What a picture is loaded for, and the least size the render pass can use it at.
struct PictureUse {
    const char* role;  // "a background", "a texture"; nullptr: any picture, even an empty one
    int leastWidth, leastHeight;
};
inline constexpr PictureUse kAnyPicture{nullptr, 0, 0};
// A texture with at least one texel: the pass sweeps its rows and columns.
inline constexpr PictureUse kTexture{"a texture", 1, 1};
// A background covers the whole view picture, which every render copies it into.
PictureUse BackgroundFor(int viewWidth, int viewHeight);
// Raises "Picture too small for ..." when `picture` is smaller than `use` asks.
void CheckPictureUse(const Picture& picture, const PictureUse& use);

// A refusal of `fileName` for its use, naming its file: "name: message". The message that
// names the whole path already ("Cannot open file %s") is passed as it stands.
std::string NamedMessage(std::string_view fileName, std::string_view message);

// What the loader reads of a bitmap's headers.
struct BitmapHeader {
    std::uint32_t offBits = 0, infoSize = 0, bitCount = 0, compression = 0, planes = 0, colorsUsed = 0;
    std::int64_t width = 0, height = 0;  // height < 0: top-down rows
    std::int64_t Rows() const { return height < 0 ? -height : height; }
};

// The bitmap's headers, checked before anything is allocated: the "BM" mark, a header the
// loader knows, a size within the limits, and, for uncompressed rows, a file long enough to
// hold every row. `size` is the whole file's.
BitmapHeader CheckBitmapHeader(const std::uint8_t* bytes, std::size_t size);

// A PNG's size stands in its first chunk, IHDR: checked before the pixels are decoded.
// Bytes that are no PNG pass; the decoder refuses them.
void CheckPngHeader(const std::uint8_t* bytes, std::size_t size);

// A decoder of one kind of file's bytes, raising the loader's message for bytes it refuses.
using PictureDecoder = std::function<Picture(const std::uint8_t* bytes, std::size_t size)>;
// The decoder of each kind: bitmaps (DecodeBitmap everywhere), PNG (libpng on the desktop
// and in terrella-render, fast-png on the page), icons (the desktop's; none refuses them).
struct PictureDecoders {
    PictureDecoder bitmap, png, icon;
};

// The loader's road for the bytes of the file `fileName`, the same for every front end: the
// kind by the extension, an empty file an empty picture, a PNG's header, the kind's decoder,
// the size limits, then what `use` asks. The loader's messages stand as they are; a refusal for
// the use names the file (NamedMessage).
Picture DecodePictureFile(std::string_view fileName, const std::uint8_t* bytes, std::size_t size, const PictureUse& use,
                          const PictureDecoders& decoders);

// The same road for a loader that reads the file's bytes its own way: `decode` turns the
// file, `size` bytes long and of the kind given, into a picture (DecodeFileBytes once its
// bytes are in memory).
using PictureFileStep = std::function<Picture(PictureKind kind, const PictureDecoder& decoder)>;
Picture DecodePictureFile(std::string_view fileName, std::size_t size, const PictureUse& use,
                          const PictureDecoders& decoders, const PictureFileStep& decode);
// The road's step for a file's bytes in memory: a PNG's header checked, then the decoder.
Picture DecodeFileBytes(PictureKind kind, const PictureDecoder& decoder, const std::uint8_t* bytes, std::size_t size);

}  // namespace terrella
