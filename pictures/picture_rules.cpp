/*
 * Decides which picture files are accepted and what message a refused one gives. DecodePictureFile
 * takes the kind from the file's extension, hands the bytes to the matching decoder through a
 * caller-supplied step, then checks the result's size and whether it is large enough for its use.
 * The header checks read width and height from the raw bytes, so an oversized picture can be
 * refused before its pixels are decoded. Refusals are thrown as Error, with texts filled in by
 * Format. The functions keep no state between calls.
 */
#include "pictures/picture_rules.h"

#include <algorithm>
#include <new>

#include "numeric/error.h"

namespace terrella {
namespace {

constexpr std::int64_t kMaxSide = 20000;
// Tighter than the side limit alone: 20000 x 10000 just passes, while 20000 x 10001 is refused
// although both sides are allowed.
constexpr std::int64_t kMaxPixels = 200'000'000;

[[noreturn]] void Raise(const char* message) { throw Error(message); }

std::string Lower(std::string_view text) {
    std::string lower(text);
    // Only ASCII letters change, so the result does not depend on the locale.
    for (char& c : lower) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower;
}

std::uint32_t Little32(const std::uint8_t* p) {
    // Each byte is widened to unsigned before shifting; as a plain int, a top byte of 0x80 or more
    // would be shifted into the sign bit.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t Little16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
std::uint32_t Big32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

}  // namespace

// Fills each "%s" from left to right. Inserted text is not scanned again, so a file name
// containing "%s" stays intact. With too few values the remaining "%s" are copied as they stand:
// "%s x %s" with only "3" gives "3 x %s". Surplus values are dropped.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    auto next = values.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && next != values.end()) {
            out += *next++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// The result is a view into the argument, so the caller's string must outlive it. Both separators
// count on every platform.
std::string_view FileNameOf(std::string_view fileName) {
    const std::size_t slash = fileName.find_last_of("/\\");
    return slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
}

std::string_view FileExtension(std::string_view fileName) {
    const std::string_view name = FileNameOf(fileName);
    // Searching the bare name keeps a dot in a folder from counting: "maps.old/earth" has no
    // extension.
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

PictureKind PictureKindOf(std::string_view fileName) {
    const std::string_view extension = FileExtension(fileName);
    const std::string lower = Lower(extension);
    if (lower == "bmp") return PictureKind::Bitmap;
    if (lower == "png") return PictureKind::Png;
    if (lower == "ico") return PictureKind::Icon;
    // The message quotes the extension as the user typed it, not the lowered copy.
    if (lower == "wmf" || lower == "emf") throw Error(Format(kMetafile, {extension}));
    throw Error(Format(kUnknownExtension, {extension}));
}

bool IsSavablePictureName(std::string_view fileName) {
    const std::string lower = Lower(FileExtension(fileName));
    return lower == "bmp" || lower == "png";
}

const char* InvalidMessage(PictureKind kind) {
    switch (kind) {
        case PictureKind::Png: return kPngNotValid;
        case PictureKind::Icon: return kIconNotValid;
        case PictureKind::Bitmap: break;
    }
    return kBitmapNotValid;
}

void CheckPictureSize(std::int64_t width, std::int64_t height) {
    // The sides are tested first, so the product is only formed when neither exceeds 20000 and
    // cannot overflow.
    if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        throw Error(Format(kTooLarge, {std::to_string(width), std::to_string(height)}));
}

PictureUse BackgroundFor(int viewWidth, int viewHeight) { return {"a background", viewWidth, viewHeight}; }

void CheckPictureUse(const Picture& picture, const PictureUse& use) {
    // A null role means the use makes no demands, so a picture of any size passes.
    if (use.role == nullptr || (picture.Width() >= use.leastWidth && picture.Height() >= use.leastHeight)) return;
    throw Error(Format(kTooSmall, {use.role, std::to_string(picture.Width()), std::to_string(picture.Height()),
                                   std::to_string(use.leastWidth), std::to_string(use.leastHeight)}));
}

std::string NamedMessage(std::string_view fileName, std::string_view message) {
    // The fixed text before the first placeholder of kCannotOpen identifies a message that is
    // passed on without a file name in front.
    const std::string_view cannotOpen =
        std::string_view(kCannotOpen).substr(0, std::string_view(kCannotOpen).find('%'));
    if (message.substr(0, cannotOpen.size()) == cannotOpen) return std::string(message);
    std::string named(FileNameOf(fileName));
    named += ": ";
    named += message;
    return named;
}

// Reads no field before checking that the file is long enough to hold it. A file cut off inside
// the headers gives the read error; wrong content gives the not-valid message.
BitmapHeader CheckBitmapHeader(const std::uint8_t* bytes, std::size_t size) {
    if (size < 14) Raise(kStreamReadError);
    if (bytes[0] != 'B' || bytes[1] != 'M') Raise(kBitmapNotValid);
    if (size < 14 + 4) Raise(kStreamReadError);
    BitmapHeader h;
    h.offBits = Little32(bytes + 10);
    h.infoSize = Little32(bytes + 14);
    if (h.infoSize == 12) {  // the OS/2 core header
        if (size < 14 + 12) Raise(kStreamReadError);
        h.width = Little16(bytes + 18);
        h.height = Little16(bytes + 20);
        h.planes = Little16(bytes + 22);
        h.bitCount = Little16(bytes + 24);
    } else if (h.infoSize >= 40) {
        if (size < 14 + 40) Raise(kStreamReadError);
        // Width and height are signed here, unlike the 16-bit core header fields, so a negative
        // width must be caught below.
        h.width = std::int32_t(Little32(bytes + 18));
        h.height = std::int32_t(Little32(bytes + 22));
        h.planes = Little16(bytes + 26);
        h.bitCount = Little16(bytes + 28);
        h.compression = Little32(bytes + 30);
        h.colorsUsed = Little32(bytes + 46);
    } else {
        Raise(kBitmapNotValid);
    }
    const std::int64_t rows = h.Rows();
    if (h.width <= 0 || rows == 0) Raise(kBitmapNotValid);
    // Must come before the row arithmetic, which relies on these limits to stay well within 64
    // bits.
    CheckPictureSize(h.width, rows);
    // Uncompressed (BI_RGB) or bit-field rows have a known length: a file too short for
    // them is cut off, as a short read is.
    if (h.compression == 0 || h.compression == 3) {
        if (h.bitCount == 0 || h.bitCount > 32) Raise(kBitmapNotValid);
        // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) /
        // 32 = 3 words, so 12 bytes.
        const std::int64_t rowBytes = (h.width * h.bitCount + 31) / 32 * 4;
        if (std::int64_t(h.offBits) + rowBytes * rows > std::int64_t(size)) Raise(kStreamReadError);
    }
    return h;
}

void CheckPngHeader(const std::uint8_t* bytes, std::size_t size) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Anything that doesn't start like a PNG returns quietly, leaving the decoder to report it.
    // The 24 bytes reach just to the end of the height field.
    if (size < 24 || !std::equal(kSignature, kSignature + 8, bytes) ||
        std::string_view(reinterpret_cast<const char*>(bytes) + 12, 4) != "IHDR")
        return;
    CheckPictureSize(Big32(bytes + 16), Big32(bytes + 20));
}

Picture DecodeFileBytes(PictureKind kind, const PictureDecoder& decoder, const std::uint8_t* bytes, std::size_t size) {
    if (kind == PictureKind::Png) CheckPngHeader(bytes, size);
    return decoder(bytes, size);
}

namespace {

Picture Decode(std::string_view fileName, std::size_t size, const PictureUse& use, const PictureDecoders& decoders,
               const PictureFileStep& decode) {
    const PictureKind kind = PictureKindOf(fileName);
    if (kind == PictureKind::Icon && !decoders.icon)
        throw Error(NamedMessage(fileName, Format(kIconElsewhere, {FileExtension(fileName)})));
    Picture picture;
    // An empty file never reaches a decoder; the default picture goes straight to the use check.
    if (size > 0) {
        switch (kind) {
            case PictureKind::Bitmap: picture = decode(kind, decoders.bitmap); break;
            case PictureKind::Png: picture = decode(kind, decoders.png); break;
            case PictureKind::Icon: picture = decode(kind, decoders.icon); break;
        }
        // Repeated on the decoded picture because icons get no header check here.
        CheckPictureSize(picture.Width(), picture.Height());
    }
    try {
        CheckPictureUse(picture, use);
    } catch (const Error& e) {
        throw Error(NamedMessage(fileName, e.what()));
    }
    return picture;
}

}  // namespace

Picture DecodePictureFile(std::string_view fileName, std::size_t size, const PictureUse& use,
                          const PictureDecoders& decoders, const PictureFileStep& decode) {
    // The loader's own messages stand as they are; only a refusal for the picture's use
    // (CheckPictureUse) names the file, since the same file may suit another window.
    try {
        return Decode(fileName, size, use, decoders, decode);
    } catch (const std::bad_alloc&) {
        // Turns a failed allocation into the same Error type as the other refusals, so callers
        // need not catch it separately.
        throw Error(kOutOfMemory);
    }
}

Picture DecodePictureFile(std::string_view fileName, const std::uint8_t* bytes, std::size_t size, const PictureUse& use,
                          const PictureDecoders& decoders) {
    // The lambda borrows bytes and size by reference, which is enough because the step runs before
    // this call returns.
    return DecodePictureFile(fileName, size, use, decoders, [&](PictureKind kind, const PictureDecoder& decoder) {
        return DecodeFileBytes(kind, decoder, bytes, size);
    });
}

}  // namespace terrella
