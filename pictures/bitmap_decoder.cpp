#include "pictures/bitmap_decoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "numeric/error.h"
#include "pictures/picture_rules.h"

namespace terrella {
namespace {

[[noreturn]] void Raise(const char* message) { throw Error(message); }

struct Bytes {
    const std::uint8_t* data;
    std::size_t size;
    std::uint32_t U32(std::size_t at) const {
        return std::uint32_t(data[at]) | std::uint32_t(data[at + 1]) << 8 | std::uint32_t(data[at + 2]) << 16 |
               std::uint32_t(data[at + 3]) << 24;
    }
};

using Header = BitmapHeader;

enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

struct Rgb {
    std::uint8_t red, green, blue;
};

// One colour channel of a bit-field pixel, its bits spread over 0..255 by the mask's size.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t scale = 0;
    explicit Channel(std::uint32_t m) : mask(m) {
        if (mask == 0) return;
        while (!((mask >> shift) & 1)) ++shift;
        const std::uint32_t top = mask >> shift;
        scale = top >= 255 ? 1 : 256 / (top + 1);
    }
    std::uint8_t Of(std::uint32_t pixel) const {
        if (mask == 0) return 0;
        const std::uint32_t v = ((pixel & mask) >> shift) * scale;
        return std::uint8_t(v > 255 ? v >> (32 - __builtin_clz(v) - 8) : v);
    }
};

class Decoder {
public:
    Decoder(const Bytes& b, const Header& h) : b_(b), h_(h) {
        rows_ = int(h.height < 0 ? -h.height : h.height);
        width_ = int(h.width);
    }

    // Every check of the headers, before any pixel is read; the pixels' place found. For
    // 24-bit uncompressed rows nothing past the headers is read.
    void Check() {
        const std::uint32_t bits = h_.bitCount;
        const bool paletted = bits == 1 || bits == 4 || bits == 8;
        if (!paletted && bits != 16 && bits != 24 && bits != 32) Raise(kBitmapNotValid);
        switch (h_.compression) {
            case kRgb: break;
            case kRle8:
                if (bits != 8) Raise(kBitmapNotValid);
                break;
            case kRle4:
                if (bits != 4) Raise(kBitmapNotValid);
                break;
            case kBitFields:
                if (bits != 16 && bits != 32) Raise(kBitmapNotValid);
                break;
            default: Raise(kBitmapNotValid);
        }
        if ((h_.compression == kRle8 || h_.compression == kRle4) && h_.height < 0) Raise(kBitmapNotValid);
        if (h_.planes != 1) Raise(kBitmapNotValid);
        if (paletted) ReadPalette();
        if (h_.offBits > b_.size) Raise(kBitmapNotValid);
        // The pixels begin at the file's offset, but never inside the headers, the colour
        // table or the masks: an offset pointing back there is read as pointing just past them.
        const std::size_t masks = h_.compression == kBitFields && h_.infoSize == 40 ? 12 : 0;
        start_ = std::max<std::size_t>(h_.offBits, 14 + std::size_t(h_.infoSize) + PaletteBytes() + masks);
        if (h_.compression == kRgb || h_.compression == kBitFields) {
            const std::size_t rowBytes = (std::size_t(width_) * h_.bitCount + 31) / 32 * 4;
            if (start_ + rowBytes * std::size_t(rows_) > b_.size) Raise(kStreamReadError);
        }
    }

    bool Plain() const { return h_.bitCount == 24 && h_.compression == kRgb; }

    BitmapRowsInFile Rows() const {
        return {start_, (std::size_t(width_) * 24 + 31) / 32 * 4, width_, rows_, h_.height < 0};
    }

    Picture Decode() {
        Check();
        Picture picture(width_, rows_, Picture::Unfilled{});
        const bool runLength = h_.compression == kRle8 || h_.compression == kRle4;
        // Rows a run-length file never reaches keep the first colour of its table; other
        // files write every pixel.
        const Rgb first = palette_.empty() ? Rgb{0, 0, 0} : palette_[0];
        if (runLength)
            for (int y = 0; y < rows_; ++y)
                for (int x = 0; x < width_; ++x) Put(picture.ScanLine(y), x, first);
        WhitenRowPadding(picture);
        if (runLength)
            DecodeRunLength(picture);
        else
            DecodeRows(picture);
        return picture;
    }

private:
    static void Put(std::uint8_t* row, int x, Rgb c) {
        row[3 * x] = c.blue;
        row[3 * x + 1] = c.green;
        row[3 * x + 2] = c.red;
    }

    // The picture row of the file's `fileRow`-th row.
    std::uint8_t* RowOf(Picture& picture, int fileRow) const { return picture.ScanLine(Rows().PictureRow(fileRow)); }

    void ReadPalette() {
        const std::size_t entry = h_.infoSize == 12 ? 3 : 4;
        std::size_t count = h_.colorsUsed ? h_.colorsUsed : std::size_t(1) << h_.bitCount;
        count = std::min<std::size_t>(count, 256);
        const std::size_t at = 14 + std::size_t(h_.infoSize);
        if (at + count * entry > b_.size) Raise(kBitmapNotValid);
        paletteEntry_ = entry;
        palette_.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t* p = b_.data + at + i * entry;
            palette_[i] = {p[2], p[1], p[0]};
        }
    }

    std::size_t PaletteBytes() const { return palette_.size() * paletteEntry_; }

    Rgb Colour(std::uint32_t index) const { return index < palette_.size() ? palette_[index] : Rgb{0, 0, 0}; }

    void DecodeRows(Picture& picture) {
        const std::uint32_t bits = h_.bitCount;
        const std::size_t rowBytes = (std::size_t(width_) * bits + 31) / 32 * 4;
        std::uint32_t masks[3];
        if (h_.compression == kBitFields) {
            if (14 + 40 + 12 > b_.size) Raise(kBitmapNotValid);
            masks[0] = b_.U32(54);
            masks[1] = b_.U32(58);
            masks[2] = b_.U32(62);
        } else if (bits == 16) {
            masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
        } else {
            masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
        }
        const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
        for (int r = 0; r < rows_; ++r) {
            const std::uint8_t* in = b_.data + start_ + std::size_t(r) * rowBytes;
            if (bits == 24) {  // the file's row is the picture's row (PlainBitmapRows)
                std::memcpy(RowOf(picture, r), in, 3 * std::size_t(width_));
                continue;
            }
            std::uint8_t* out = RowOf(picture, r);
            for (int x = 0; x < width_; ++x) {
                switch (bits) {
                    case 1: Put(out, x, Colour((in[x >> 3] >> (7 - (x & 7))) & 1)); break;
                    case 4: Put(out, x, Colour((in[x >> 1] >> (x & 1 ? 0 : 4)) & 15)); break;
                    case 8: Put(out, x, Colour(in[x])); break;
                    case 24: Put(out, x, {in[3 * x + 2], in[3 * x + 1], in[3 * x]}); break;
                    case 16: {
                        const std::uint32_t p = std::uint32_t(in[2 * x] | in[2 * x + 1] << 8);
                        Put(out, x, {red.Of(p), green.Of(p), blue.Of(p)});
                        break;
                    }
                    default: {
                        const std::uint32_t p = std::uint32_t(in[4 * x]) | std::uint32_t(in[4 * x + 1]) << 8 |
                                                std::uint32_t(in[4 * x + 2]) << 16 | std::uint32_t(in[4 * x + 3]) << 24;
                        Put(out, x, {red.Of(p), green.Of(p), blue.Of(p)});
                    }
                }
            }
        }
    }

    // Runs of one index, absolute runs, and the escapes end of line, end of picture and
    // move; a file that ends early keeps what it reached.
    void DecodeRunLength(Picture& picture) {
        const bool four = h_.compression == kRle4;
        std::size_t at = start_;
        int x = 0, r = 0;
        auto put = [&](std::uint32_t index) {
            if (x < width_ && r < rows_) Put(RowOf(picture, r), x, Colour(index));
            ++x;
        };
        while (at + 1 < b_.size && r < rows_) {
            const std::uint8_t count = b_.data[at], value = b_.data[at + 1];
            at += 2;
            if (count > 0) {
                for (int i = 0; i < count; ++i) put(four ? (i & 1 ? value & 15 : value >> 4) : value);
                continue;
            }
            if (value == 0) {  // end of line
                x = 0;
                ++r;
            } else if (value == 1) {  // end of picture
                return;
            } else if (value == 2) {  // move right and up
                if (at + 1 >= b_.size) return;
                x += b_.data[at];
                r += b_.data[at + 1];
                at += 2;
            } else {  // an absolute run of `value` indices, padded to two bytes
                const std::size_t bytes = four ? (value + 1) / 2 : value;
                if (at + bytes > b_.size) return;
                for (int i = 0; i < value; ++i) {
                    const std::uint8_t v = b_.data[at + (four ? i / 2 : i)];
                    put(four ? (i & 1 ? v & 15 : v >> 4) : v);
                }
                at += (bytes + 1) & ~std::size_t(1);
            }
        }
    }

    Bytes b_;
    Header h_;
    int rows_ = 0, width_ = 0;
    std::size_t start_ = 0;  // where the pixels begin
    std::vector<Rgb> palette_;
    std::size_t paletteEntry_ = 0;  // bytes a colour of the table
};

}  // namespace

void WhitenRowPadding(Picture& picture) {
    const std::size_t used = 3 * std::size_t(picture.Width());
    if (used == std::size_t(picture.Stride())) return;
    for (int y = 0; y < picture.Height(); ++y)
        std::fill(picture.ScanLine(y) + used, picture.ScanLine(y) + picture.Stride(), std::uint8_t(0xFF));
}

std::optional<BitmapRowsInFile> PlainBitmapRows(const std::uint8_t* head, std::size_t fileSize) {
    // A file no longer than its headers is decoded whole: DecodeBitmap has it all.
    if (fileSize <= kBitmapHeadBytes) return std::nullopt;
    // The header checks read only the first kBitmapHeadBytes; the sizes they compare are
    // the whole file's.
    const Header h = CheckBitmapHeader(head, fileSize);
    Decoder decoder(Bytes{head, fileSize}, h);
    // Other depths and compressions read bytes past the headers (colour tables, masks) in
    // their checks, and their rows are not the picture's: DecodeBitmap takes them whole.
    if (!decoder.Plain()) return std::nullopt;
    decoder.Check();
    return decoder.Rows();
}

Picture DecodeBitmap(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return Picture();
    const Bytes b{bytes, size};
    const Header h = CheckBitmapHeader(bytes, size);
    return Decoder(b, h).Decode();
}

}  // namespace terrella
