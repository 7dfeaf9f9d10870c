#include "pictures/picture_encoding.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>

#include "numeric/error.h"
#include "pictures/picture_rules.h"

namespace terrella {

FileBytes EncodeBmp(const Picture& picture) {
    const std::uint32_t imageSize = std::uint32_t(picture.Stride()) * std::uint32_t(picture.Height());
    const std::uint32_t offBits = 14 + 40;
    FileBytes bytes;
    bytes.reserve(std::size_t(offBits) + imageSize);
    const auto put16 = [&](std::uint16_t v) {
        bytes.push_back(std::uint8_t(v & 0xFF));
        bytes.push_back(std::uint8_t(v >> 8));
    };
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t((v >> (8 * i)) & 0xFF));
    };
    bytes.push_back('B');
    bytes.push_back('M');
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
        bytes.insert(bytes.end(), picture.ScanLine(y), picture.ScanLine(y) + picture.Stride());
    return bytes;
}

namespace {

void AppendTo(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<FileBytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// libpng reports its errors by longjmp: nothing between the setjmp and the end owns
// anything that would need a destructor.
bool WritePng(const Picture& picture, FileBytes* out) {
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
    // Runs only (Z_RLE): after the sub filter a view is mostly runs of equal bytes, so this
    // is both quicker and smaller than level 1's general matching.
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    png_set_bgr(png);  // the picture's bytes are blue, green, red
    for (int y = 0; y < picture.Height(); ++y) png_write_row(png, picture.ScanLine(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

struct Source {
    const std::uint8_t* bytes;
    std::size_t size, at;
};

void ReadFrom(png_structp png, png_bytep data, png_size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->size - source->at) png_error(png, "cut off");
    std::memcpy(data, source->bytes + source->at, length);
    source->at += length;
}

// libpng's messages stay out of stderr: the loader has its own.
void NoWarning(png_structp, png_const_charp) {}
[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// One PNG read in two steps, the size first. libpng reports its errors by longjmp: each
// step's setjmp guards a frame that owns nothing with a destructor.
class PngReader {
public:
    PngReader(const std::uint8_t* bytes, std::size_t size) : source_{bytes, size, 0} {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, NoWarning);
        if (png_ != nullptr) info_ = png_create_info_struct(png_);
        if (info_ == nullptr) throw Error(kOutOfMemory);
        png_set_read_fn(png_, &source_, ReadFrom);
        // No limit of libpng's own on the size: the loader's limits decide.
        png_set_user_limits(png_, 0x7fffffff, 0x7fffffff);
    }
    ~PngReader() { png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    // The size, and every sample turned into 8-bit blue, green, red.
    bool ReadHeader(png_uint_32& width, png_uint_32& height) {
        if (setjmp(png_jmpbuf(png_))) return false;
        png_read_info(png_, info_);
        width = png_get_image_width(png_, info_);
        height = png_get_image_height(png_, info_);
        png_set_palette_to_rgb(png_);
        png_set_expand_gray_1_2_4_to_8(png_);
        if (!(png_get_color_type(png_, info_) & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png_);
        png_set_strip_alpha(png_);
        png_set_scale_16(png_);
        png_set_bgr(png_);
        png_set_interlace_handling(png_);
        png_read_update_info(png_, info_);
        return png_get_rowbytes(png_, info_) == std::size_t(width) * 3;
    }

    bool ReadRows(png_bytep* rows) {
        if (setjmp(png_jmpbuf(png_))) return false;
        png_read_image(png_, rows);
        png_read_end(png_, nullptr);
        return true;
    }

private:
    Source source_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

}  // namespace

FileBytes EncodePng(const Picture& picture) {
    FileBytes bytes;
    bytes.reserve(std::size_t(picture.Stride()) * picture.Height() / 2);
    if (!WritePng(picture, &bytes)) bytes.clear();
    return bytes;
}

Picture DecodePng(const std::uint8_t* bytes, std::size_t size) {
    CheckPngHeader(bytes, size);
    PngReader reader(bytes, size);
    png_uint_32 width = 0, height = 0;
    if (!reader.ReadHeader(width, height)) throw Error(kPngNotValid);
    CheckPictureSize(width, height);
    Picture picture(int(width), int(height), Picture::Unfilled{});
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < int(height); ++y) {
        rows[std::size_t(y)] = picture.ScanLine(y);
        std::fill(picture.ScanLine(y) + 3 * std::size_t(width), picture.ScanLine(y) + picture.Stride(),
                  std::uint8_t(0xFF));
    }
    if (!reader.ReadRows(rows.data())) throw Error(kPngNotValid);
    return picture;
}

}  // namespace terrella
