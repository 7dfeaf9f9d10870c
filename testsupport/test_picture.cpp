/*
 * Makes pictures from a colour function of the position, and boils a picture down to one 64-bit
 * number. Filled asks for one colour per pixel, row by row, and stores it through SetPixel;
 * GetPixel reads it back, undoing the stored byte order. The two patterns depend on x and y alone,
 * so a picture built from them comes out the same on each run.
 */
#include "testsupport/test_picture.h"

#include <cstring>

namespace terrella {

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

Rgb GetPixel(const Picture& picture, int x, int y) {
    // Nothing here tests x against the width, so the caller keeps it inside the row.
    const std::uint8_t* at = picture.ScanLine(y) + 3 * x;
    return {at[2], at[1], at[0]};
}

void SetPixel(Picture& picture, int x, int y, Rgb c) {
    std::uint8_t* at = picture.ScanLine(y) + 3 * x;
    at[0] = c.b, at[1] = c.g, at[2] = c.r;
}

Picture Filled(int width, int height, const std::function<Rgb(int, int)>& colour) {
    Picture picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) SetPixel(picture, x, y, colour(x, y));
    return picture;
}

Picture Uniform(int width, int height, Rgb c) {
    return Filled(width, height, [c](int, int) { return c; });
}

Rgb TexturePattern(int x, int y) {
    std::uint32_t h = std::uint32_t(x) * 2654435761u ^ std::uint32_t(y) * 40503u;
    // Unsigned arithmetic wraps, so overflow is well defined. The shifts carry high bits down into
    // the low three, which h % 8 picks the kind from.
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    switch (h % 8) {
        case 0: return {0, 0, 0};
        case 1: return {255, 255, 255};
        // Setting the top bit keeps blue at 128 or more: 0x12 becomes 0x92.
        case 2: return {std::uint8_t(h >> 8), std::uint8_t(h >> 16), std::uint8_t((h >> 24) | 0x80)};  // often water
        case 3: return {20, 60, 140};
        case 4: return {150, 120, 90};
        case 5: return {100, 240, 90};  // green above 221
        default: return {std::uint8_t(h >> 8), std::uint8_t(h >> 16), std::uint8_t(h >> 24)};
    }
}

// The casts keep the low byte: at x = 37 red is 259 - 256 = 3.
Rgb BackgroundPattern(int x, int y) { return {std::uint8_t(x * 7), std::uint8_t(y * 3), std::uint8_t(x + y)}; }

namespace {
// A product carries bits upwards only, so the shifted term brings the high bits of the old h back
// down.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) { return (h ^ v) * 0x100000001B3ull + (h >> 29); }
}  // namespace

std::uint64_t PictureHash(const Picture& picture) {
    std::uint64_t h = Mix(std::uint64_t(picture.Width()), std::uint64_t(picture.Height()));
    const std::size_t size = std::size_t(picture.Stride()) * std::size_t(picture.Height());
    const std::uint8_t* bytes = picture.Bits();
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        // Copying the bytes needs no alignment of the row data. The word, and so the hash, follows
        // the machine's byte order.
        std::memcpy(&word, bytes + i, 8);
        h = Mix(h, word);
    }
    // The last size % 8 bytes go in singly: 20 bytes are two words and four bytes.
    for (; i < size; ++i) h = Mix(h, bytes[i]);
    return h;
}

}  // namespace terrella
