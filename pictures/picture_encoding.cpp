#include "pictures/picture_encoding.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>

namespace terrella {

QByteArray EncodeBmp(const Picture& picture) {
    const std::uint32_t imageSize = std::uint32_t(picture.Stride()) * std::uint32_t(picture.Height());
    const std::uint32_t offBits = 14 + 40;
    QByteArray bytes;
    bytes.reserve(qsizetype(offBits) + qsizetype(imageSize));
    const auto put16 = [&](std::uint16_t v) { bytes.append(char(v & 0xFF)).append(char(v >> 8)); };
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.append(char((v >> (8 * i)) & 0xFF));
    };
    bytes.append("BM", 2);
    put32(offBits + imageSize);
    put32(0);
    put32(offBits);
    put32(40);
    put32(std::uint32_t(picture.Width()));
    put32(std::uint32_t(picture.Height()));
    put16(1);
    put16(24);
    put32(0);  // BI_RGB
    put32(imageSize);
    put32(2835);  // 72 dots per inch
    put32(2835);
    put32(0);
    put32(0);
    for (int y = picture.Height() - 1; y >= 0; --y)
        bytes.append(reinterpret_cast<const char*>(picture.ScanLine(y)), picture.Stride());
    return bytes;
}

namespace {

void AppendTo(png_structp png, png_bytep data, png_size_t length) {
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

void NoFlush(png_structp) {}

// libpng reports its errors by longjmp: nothing between the setjmp and the end owns
// anything that would need a destructor.
bool WritePng(const Picture& picture, QByteArray* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, out, AppendTo, NoFlush);
    png_set_IHDR(png, info, png_uint_32(picture.Width()), png_uint_32(picture.Height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The fastest zlib level and one cheap row filter: a PNG is written after every
    // headless render, and trying all five filters on every row costs more than the render.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    png_set_bgr(png);  // the picture's bytes are blue, green, red
    for (int y = 0; y < picture.Height(); ++y) png_write_row(png, picture.ScanLine(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

QByteArray EncodePng(const Picture& picture) {
    QByteArray bytes;
    bytes.reserve(qsizetype(picture.Stride()) * picture.Height() / 2);
    if (!WritePng(picture, &bytes)) bytes.clear();
    return bytes;
}

}  // namespace terrella
