/*
 * Turns the bytes of a WebP or GIF animation into pictures with end times and a loop count, using
 * libwebp's animation decoder or giflib. Each format has its own decoder function, and the entry
 * point picks one by kind. Both copy pixels out of library memory before releasing it, and both
 * write rows in the blue, green, red order of Picture. End times are running totals in
 * milliseconds, not the length of each frame.
 */
#include "testsupport/animation_decoding.h"

#include <gif_lib.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstdint>

namespace terrella {
namespace {

DecodedAnimation DecodeWebP(const FileBytes& bytes) {
    DecodedAnimation out;
    WebPData data{bytes.data(), std::size_t(bytes.size())};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    // Blue comes first, so the first three of the four bytes can be copied straight into a picture
    // row.
    options.color_mode = MODE_BGRA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (decoder == nullptr) return out;
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(decoder, &info);
    out.loops = int(info.loop_count);
    // The decoder reuses its canvas buffer on the next call, so each frame is copied at once. A
    // frame that fails ends the loop and leaves the earlier ones in the result.
    while (WebPAnimDecoderHasMoreFrames(decoder)) {
        std::uint8_t* pixels = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder, &pixels, &timestamp)) break;
        Picture frame(int(info.canvas_width), int(info.canvas_height));
        // Four bytes a pixel in, three out, alpha dropped: on a canvas 10 wide, x = 1, y = 2
        // starts at byte (2 * 10 + 1) * 4 = 84.
        for (int y = 0; y < frame.Height(); ++y)
            for (int x = 0; x < frame.Width(); ++x)
                for (int c = 0; c < 3; ++c)
                    frame.ScanLine(y)[3 * x + c] =
                        pixels[(std::size_t(y) * info.canvas_width + std::size_t(x)) * 4 + c];
        out.frames.push_back(std::move(frame));
        out.endsMs.push_back(timestamp);
    }
    WebPAnimDecoderDelete(decoder);
    return out;
}

// A read position over bytes it does not own; both must outlive the GIF handle that points here.
struct Reader {
    const FileBytes* bytes;
    int at = 0;
};

// Hands giflib the next bytes and moves on; near the end it returns fewer than asked, and then 0,
// which giflib takes as a failed read.
int ReadGif(GifFileType* gif, GifByteType* buffer, int length) {
    auto* reader = static_cast<Reader*>(gif->UserData);
    const int n = std::min(length, int(reader->bytes->size()) - reader->at);
    std::copy_n(reader->bytes->data() + reader->at, n, buffer);
    reader->at += n;
    return n;
}

DecodedAnimation DecodeGif(const FileBytes& bytes) {
    DecodedAnimation out;
    Reader reader{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, ReadGif, &error);
    if (gif == nullptr) return out;
    if (DGifSlurp(gif) == GIF_OK) {
        int endCs = 0;
        for (int i = 0; i < gif->ImageCount; ++i) {
            const SavedImage& image = gif->SavedImages[i];
            for (int e = 0; e < image.ExtensionBlockCount; ++e) {
                const ExtensionBlock& block = image.ExtensionBlocks[e];
                // The loop count is in the sub-block after this header, low byte first: 44 and 1
                // give 44 + 256 = 300.
                if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                    std::equal(block.Bytes, block.Bytes + 11, "NETSCAPE2.0") && e + 1 < image.ExtensionBlockCount)
                    out.loops = image.ExtensionBlocks[e + 1].Bytes[1] | image.ExtensionBlocks[e + 1].Bytes[2] << 8;
            }
            GraphicsControlBlock control;
            DGifSavedExtensionToGCB(gif, i, &control);
            // GIF delays are hundredths of a second: delays of 4 and 5 give ends of 40 and 90 ms.
            endCs += control.DelayTime;
            out.endsMs.push_back(10 * endCs);
            // An image's own colour table takes precedence over the file's shared one.
            const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
            Picture frame(image.ImageDesc.Width, image.ImageDesc.Height);
            for (int y = 0; y < frame.Height(); ++y)
                for (int x = 0; x < frame.Width(); ++x) {
                    const GifColorType colour = map->Colors[image.RasterBits[y * frame.Width() + x]];
                    std::uint8_t* p = frame.ScanLine(y) + 3 * x;
                    p[0] = colour.Blue, p[1] = colour.Green, p[2] = colour.Red;
                }
            out.frames.push_back(std::move(frame));
        }
    }
    DGifCloseFile(gif, &error);
    return out;
}

}  // namespace

DecodedAnimation DecodeAnimation(AnimationKind kind, const FileBytes& bytes) {
    return kind == AnimationKind::WebP ? DecodeWebP(bytes) : DecodeGif(bytes);
}

}  // namespace terrella
