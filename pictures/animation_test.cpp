// Animations decoded by the formats' own libraries: the frames, their times and the loop.
#include <gtest/gtest.h>

#include <gif_lib.h>
#include <webp/demux.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "pictures/animation.h"

namespace terrella {
namespace {

// Frame k: a gradient shifted by k, so every frame differs from the one before everywhere.
Picture Frame(int k, int width = 40, int height = 24) {
    Picture picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = picture.ScanLine(y) + 3 * x;
            // Blue, green, red. The casts keep the low eight bits: at x = 39 in frame 3, blue is
            // 273 + 93 = 366, stored as 110.
            p[0] = std::uint8_t(7 * x + 31 * k), p[1] = std::uint8_t(11 * y), p[2] = std::uint8_t(x * y + k);
        }
    return picture;
}

// Frame k in 60 colours: blocks of 4 x 4 pixels.
Picture FewColours(int k) {
    Picture picture(40, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x) {
            std::uint8_t* p = picture.ScanLine(y) + 3 * x;
            // The division comes first, which makes the blocks: ten by six, each of its own
            // colour. With k up to 2 no value wraps, the largest blue being 9 * 25 + 18 = 243.
            p[0] = std::uint8_t(x / 4 * 25 + 9 * k), p[1] = std::uint8_t(y / 4 * 40), p[2] = std::uint8_t((x / 4 + y / 4) * 13);
        }
    return picture;
}

// `frames` and `endsMs` run side by side. A `loops` still at -1 means that no loop count was read.
struct Decoded {
    std::vector<Picture> frames;
    std::vector<int> endsMs;  // when each frame ends
    int loops = -1;           // 0: forever
};

// Bytes that cannot be opened give no frames, and a decoding error ends the list early; either way
// the caller's check of the frame count fails.
Decoded DecodeWebP(const QByteArray& bytes) {
    Decoded out;
    WebPData data{reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    // The order of Picture's own bytes, blue first, so the copy below only has to drop the fourth,
    // alpha.
    options.color_mode = MODE_BGRA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (decoder == nullptr) return out;
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(decoder, &info);
    out.loops = int(info.loop_count);
    while (WebPAnimDecoderHasMoreFrames(decoder)) {
        // Will point into the decoder's own buffer, which the next frame reuses, so each frame is
        // copied out.
        std::uint8_t* pixels = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder, &pixels, &timestamp)) break;
        Picture frame(int(info.canvas_width), int(info.canvas_height));
        for (int y = 0; y < frame.Height(); ++y)
            for (int x = 0; x < frame.Width(); ++x)
                for (int c = 0; c < 3; ++c)
                    frame.ScanLine(y)[3 * x + c] = pixels[(std::size_t(y) * info.canvas_width + std::size_t(x)) * 4 + c];
        out.frames.push_back(std::move(frame));
        // The decoder's timestamp is the frame's end counted from the start of the animation, not
        // its length.
        out.endsMs.push_back(timestamp);
    }
    WebPAnimDecoderDelete(decoder);
    return out;
}

struct Reader {
    const QByteArray* bytes;
    int at = 0;
};

int ReadGif(GifFileType* gif, GifByteType* buffer, int length) {
    auto* reader = static_cast<Reader*>(gif->UserData);
    // Stays within the bytes: with 10 left and 256 asked for, 10 are copied and returned, and
    // after that 0.
    const int n = std::min(length, int(reader->bytes->size()) - reader->at);
    std::copy_n(reader->bytes->constData() + reader->at, n, buffer);
    reader->at += n;
    return n;
}

Decoded DecodeGif(const QByteArray& bytes) {
    Decoded out;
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
                // The loop count sits in the block after the NETSCAPE2.0 name, low byte first:
                // bytes 44 and 1 give 44 + 256 = 300, and two zeros mean forever. The last
                // condition makes sure that there is such a block.
                if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                    std::equal(block.Bytes, block.Bytes + 11, "NETSCAPE2.0") && e + 1 < image.ExtensionBlockCount)
                    out.loops = image.ExtensionBlocks[e + 1].Bytes[1] | image.ExtensionBlocks[e + 1].Bytes[2] << 8;
            }
            GraphicsControlBlock control;
            DGifSavedExtensionToGCB(gif, i, &control);
            // Delays are lengths in hundredths of a second, so their sum is the frame's end: 3, 4
            // and 3 give 30, 70 and 100 ms.
            endCs += control.DelayTime;
            out.endsMs.push_back(10 * endCs);
            // A frame's own palette comes before the file's shared one.
            const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
            // Each image is taken at its own size and not laid over the earlier ones, so the
            // comparison relies on frames that cover the whole canvas.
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

// The largest difference of one channel between two pictures of one size.
int LargestDifference(const Picture& a, const Picture& b) {
    int largest = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int i = 0; i < 3 * a.Width(); ++i) largest = std::max(largest, std::abs(a.ScanLine(y)[i] - b.ScanLine(y)[i]));
    return largest;
}

// The extension counts in either case but needs its dot: a file called just "webp" is no
// animation.
TEST(Animation, KindByExtension) {
    EXPECT_EQ(AnimationKindOf(QStringLiteral("a/turn.webp")), AnimationKind::WebP);
    EXPECT_EQ(AnimationKindOf(QStringLiteral("turn.GIF")), AnimationKind::Gif);
    EXPECT_EQ(AnimationKindOf(QStringLiteral("turn.png")), std::nullopt);
    EXPECT_EQ(AnimationKindOf(QStringLiteral("webp")), std::nullopt);
}

TEST(Animation, LosslessWebPGivesBackEveryFrameItsTimeAndLoopsForever) {
    AnimationEncoder encoder(AnimationKind::WebP, 40, 24, 30);
    for (int k = 0; k < 4; ++k) encoder.Add(Frame(k));
    const Decoded decoded = DecodeWebP(encoder.Finish());
    ASSERT_EQ(decoded.frames.size(), 4u);
    // The gradient has many colours and any loss would show, so not one channel may differ.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(LargestDifference(decoded.frames[std::size_t(k)], Frame(k)), 0) << k;
    // 30 per second on a millisecond clock: 33, 67, 100, 133 ms, no drift.
    EXPECT_EQ(decoded.endsMs, (std::vector<int>{33, 67, 100, 133}));
    EXPECT_EQ(decoded.loops, 0);
}

// The 60 colours fit a GIF palette of 256, so the loss allowed is only that of the three cut bits,
// at most 7.
TEST(Animation, GifKeepsEveryFrameToItsPaletteAndLoopsForever) {
    AnimationEncoder encoder(AnimationKind::Gif, 40, 24, 30);
    for (int k = 0; k < 3; ++k) encoder.Add(FewColours(k));
    const Decoded decoded = DecodeGif(encoder.Finish());
    ASSERT_EQ(decoded.frames.size(), 3u);
    // Median cut on colours cut to five bits a channel: a frame of few colours comes back to
    // within the three bits dropped.
    for (int k = 0; k < 3; ++k) EXPECT_LE(LargestDifference(decoded.frames[std::size_t(k)], FewColours(k)), 7) << k;
    // Hundredths of a second: 3, 3, 4 (0.033, 0.067, 0.100 s).
    EXPECT_EQ(decoded.endsMs, (std::vector<int>{30, 70, 100}));
    // Zero and not -1, so a loop block was written.
    EXPECT_EQ(decoded.loops, 0);
}

}  // namespace
}  // namespace terrella
