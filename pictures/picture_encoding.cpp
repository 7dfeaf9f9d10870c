#include "pictures/picture_encoding.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "numeric/error.h"
#include "pictures/both_at_once.h"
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

// Rows `from` to `to` of the picture as PNG's filtered rows (red, green, blue; the sub
// filter, one cheap filter for every row: trying all five costs more than the render),
// deflated on their own: raw deflate at zlib's fastest level with runs only (Z_RLE: after the
// sub filter a view is mostly runs of equal bytes, so this is quicker and smaller than
// general matching). A part that is not the last ends on a byte boundary, without the final
// block, so that the parts joined are one stream.
struct DeflatedRows {
    // Room for the deflated bytes, not written before deflate writes them: fresh memory
    // costs a page fault a page, and most of the room is never used.
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
    uLong adler = adler32(0, nullptr, 0);  // of the filtered rows, for the stream's trailer
    uLong length = 0;                      // filtered bytes
    bool done = false;
};

DeflatedRows DeflateRows(const Picture& picture, int from, int to, bool last) {
    DeflatedRows part;
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK) return part;
    const std::size_t rowBytes = 1 + 3 * std::size_t(picture.Width());
    std::vector<std::uint8_t> row(rowBytes);
    const std::size_t room = deflateBound(&z, uLong(rowBytes * std::size_t(to - from))) + 16;
    part.bytes.reset(new std::uint8_t[room]);
    z.next_out = part.bytes.get();
    z.avail_out = uInt(room);
    int status = Z_OK;
    for (int y = from; y < to && status == Z_OK; ++y) {
        const std::uint8_t* bgr = picture.ScanLine(y);
        std::uint8_t* out = row.data();
        *out++ = 1;  // sub: each byte less the same colour's byte of the pixel to its left
        std::uint8_t red = 0, green = 0, blue = 0;
        for (int x = 0; x < picture.Width(); ++x, bgr += 3, out += 3) {
            out[0] = std::uint8_t(bgr[2] - red);
            out[1] = std::uint8_t(bgr[1] - green);
            out[2] = std::uint8_t(bgr[0] - blue);
            blue = bgr[0], green = bgr[1], red = bgr[2];
        }
        part.adler = adler32(part.adler, row.data(), uInt(rowBytes));
        part.length += uLong(rowBytes);
        z.next_in = row.data();
        z.avail_in = uInt(rowBytes);
        const int flush = y + 1 < to ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
        status = deflate(&z, flush);
        if (z.avail_in != 0) status = Z_BUF_ERROR;  // the bound was not enough: never so
    }
    part.done = (status == Z_STREAM_END) == last && (status == Z_OK || status == Z_STREAM_END);
    part.size = room - z.avail_out;
    deflateEnd(&z);
    return part;
}

// The picture's image data, the zlib stream of its filtered rows, in two halves deflated at
// once, one on a second thread: deflating the whole view takes longer than the render pass
// on two CPUs.
struct ImageData {
    DeflatedRows top, bottom;
};

// Either half may find no memory; the writer then fails as libpng's own failures do.
void DeflateHalf(const Picture& picture, int from, int to, bool last, DeflatedRows& part) {
    try {
        part = DeflateRows(picture, from, to, last);
    } catch (const std::bad_alloc&) {
        part.done = false;
    }
}

bool Deflate(const Picture& picture, ImageData& data) {
    const int middle = picture.Height() / 2;
    if (middle == 0) {
        data.top.done = true;
        DeflateHalf(picture, 0, picture.Height(), true, data.bottom);
        return data.bottom.done;
    }
    BothAtOnce([&] { DeflateHalf(picture, middle, picture.Height(), true, data.bottom); },
               [&] { DeflateHalf(picture, 0, middle, false, data.top); });
    return data.top.done && data.bottom.done;
}

// libpng writes the signature and the chunks around the image data made above. It reports
// its errors by longjmp: nothing between the setjmp and the end owns anything that would
// need a destructor.
bool WriteChunks(const Picture& picture, const ImageData& data, FileBytes* out) {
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
    png_write_info(png, info);
    // One IDAT: the zlib header (a 32 KB window, the fastest level), the halves as one
    // stream, the adler32 of the whole.
    const std::uint8_t header[2] = {0x78, 0x01};
    const uLong adler = adler32_combine(data.top.adler, data.bottom.adler, z_off_t(data.bottom.length));
    const std::uint8_t trailer[4] = {std::uint8_t(adler >> 24), std::uint8_t(adler >> 16), std::uint8_t(adler >> 8),
                                     std::uint8_t(adler)};
    png_write_chunk_start(png, reinterpret_cast<png_const_bytep>("IDAT"),
                          png_uint_32(sizeof header + data.top.size + data.bottom.size + sizeof trailer));
    png_write_chunk_data(png, header, sizeof header);
    if (data.top.size > 0) png_write_chunk_data(png, data.top.bytes.get(), data.top.size);
    png_write_chunk_data(png, data.bottom.bytes.get(), data.bottom.size);
    png_write_chunk_data(png, trailer, sizeof trailer);
    png_write_chunk_end(png);
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool WritePng(const Picture& picture, FileBytes* out) {
    ImageData data;
    return Deflate(picture, data) && WriteChunks(picture, data, out);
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
