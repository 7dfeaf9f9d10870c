/*
 * Encodes frames into a WebP or GIF file held in memory. AnimationEncoder picks one Format
 * subclass when it is constructed and forwards its calls to it. Both subclasses count the frames
 * added and compute times from that count, so a frame's place in time follows from the order of
 * the Add calls alone. Finish ends the stream and gives the bytes, so it is called once, after the
 * last Add. Failures of either library are thrown as Error with one shared message.
 */
#include "cli/animation.h"

#include <gif_lib.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "numeric/error.h"
#include "pictures/picture_rules.h"

namespace terrella {

namespace {

constexpr const char* kEncodeFailed = "Cannot encode the animation";

// When frame `index` starts, in units of 1/`ticksPerSecond` s: rounded from the exact time, so
// durations that do not divide the clock do not drift.
long Tick(long index, double framesPerSecond, double ticksPerSecond) {
    // At 30 frames per second and 100 ticks, frames 1, 2 and 3 start at 3, 7 and 10. Adding up a
    // rounded length of 3 would have reached 9 by then.
    return std::lround(double(index) * ticksPerSecond / framesPerSecond);
}

}  // namespace

std::optional<AnimationKind> AnimationKindOf(std::string_view fileName) {
    std::string suffix(FileExtension(fileName));
    // Lowers ASCII letters by hand, so the result does not depend on the locale.
    for (char& c : suffix) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (suffix == "webp") return AnimationKind::WebP;
    if (suffix == "gif") return AnimationKind::Gif;
    return std::nullopt;
}

// The destructor is virtual because format_ deletes the subclass through this base.
struct AnimationEncoder::Format {
    virtual ~Format() = default;
    virtual void Add(const Picture& frame) = 0;
    virtual FileBytes Finish() = 0;
};

namespace {

class WebPAnimation : public AnimationEncoder::Format {
public:
    WebPAnimation(int width, int height, double framesPerSecond) : fps_(framesPerSecond) {
        WebPAnimEncoderOptions options;
        if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config_)) throw Error(kEncodeFailed);
        options.anim_params.loop_count = 0;  // forever
        config_.lossless = 1;
        config_.exact = 1;
        // The fastest lossless effort: frames of a turntable differ everywhere, and the
        // size gained by more effort is small beside the time.
        config_.method = 0;
        config_.quality = 0;
        encoder_ = WebPAnimEncoderNew(width, height, &options);
        if (encoder_ == nullptr) throw Error(kEncodeFailed);
    }
    ~WebPAnimation() override { WebPAnimEncoderDelete(encoder_); }

    void Add(const Picture& frame) override {
        WebPPicture picture;
        if (!WebPPictureInit(&picture)) throw Error(kEncodeFailed);
        // Lossless coding works on ARGB. Without this flag the import would convert to YUV with
        // reduced colour resolution and lose detail.
        picture.use_argb = 1;
        picture.width = frame.Width();
        picture.height = frame.Height();
        const bool imported = WebPPictureImportBGR(&picture, frame.ScanLine(0), frame.Stride());
        // The time passed is the frame's start in milliseconds: 0, 33, 67 at 30 per second. The
        // library takes a frame's length from the start of the next one.
        const bool added = imported && WebPAnimEncoderAdd(encoder_, &picture, int(Tick(frames_, fps_, 1000)), &config_);
        // Freed before the check below, so a failed frame does not leak its pixels.
        WebPPictureFree(&picture);
        if (!added) throw Error(kEncodeFailed);
        ++frames_;
    }

    FileBytes Finish() override {
        WebPData data;
        WebPDataInit(&data);
        // The null frame marks the end and gives the last frame its length: after four frames at
        // 30 per second the end is at 133 ms.
        if (!WebPAnimEncoderAdd(encoder_, nullptr, int(Tick(frames_, fps_, 1000)), nullptr) ||
            !WebPAnimEncoderAssemble(encoder_, &data))
            throw Error(kEncodeFailed);
        // Copied out first, because the library owns data.bytes until WebPDataClear frees it.
        FileBytes bytes(data.bytes, data.bytes + data.size);
        WebPDataClear(&data);
        return bytes;
    }

private:
    double fps_;
    WebPConfig config_;
    WebPAnimEncoder* encoder_ = nullptr;
    long frames_ = 0;
};

// giflib calls this for its output. UserData is the &bytes_ given to EGifOpen, and returning the
// full length reports that all was written.
int AppendGif(GifFileType* gif, const GifByteType* data, int length) {
    auto* bytes = static_cast<FileBytes*>(gif->UserData);
    bytes->insert(bytes->end(), data, data + length);
    return length;
}

class GifAnimation : public AnimationEncoder::Format {
public:
    GifAnimation(int width, int height, double framesPerSecond)
        : fps_(framesPerSecond), width_(width), height_(height) {
        int error = 0;
        gif_ = EGifOpen(&bytes_, AppendGif, &error);
        if (gif_ == nullptr) throw Error(kEncodeFailed);
        // Selects GIF89a, which has the extension blocks used below. It must precede the screen
        // descriptor, as that call writes the version.
        EGifSetGifVersion(gif_, true);
        // No global colour table: each frame brings its own.
        if (EGifPutScreenDesc(gif_, width, height, 8, 0, nullptr) == GIF_ERROR) Fail();
        // The NETSCAPE2.0 application block: loop forever.
        const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        // 1 marks the loop block, and the two zeros are a 16-bit repeat count, where 0 means no
        // end.
        const GifByteType loop[] = {1, 0, 0};
        if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
            EGifPutExtensionBlock(gif_, sizeof application, application) == GIF_ERROR ||
            EGifPutExtensionBlock(gif_, sizeof loop, loop) == GIF_ERROR || EGifPutExtensionTrailer(gif_) == GIF_ERROR)
            Fail();
    }
    ~GifAnimation() override {
        // Finish clears gif_, so a finished file is not closed a second time.
        if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
    }

    void Add(const Picture& frame) override {
        const std::size_t count = std::size_t(width_) * std::size_t(height_);
        // The quantizer wants each channel in its own array, so the interleaved blue, green, red
        // rows are split.
        std::vector<GifByteType> red(count), green(count), blue(count), indices(count);
        for (int y = 0; y < height_; ++y) {
            const std::uint8_t* row = frame.ScanLine(y);
            for (int x = 0; x < width_; ++x) {
                const std::size_t i = std::size_t(y) * std::size_t(width_) + std::size_t(x);
                blue[i] = row[3 * x], green[i] = row[3 * x + 1], red[i] = row[3 * x + 2];
            }
        }
        // Goes in as the number of colours wanted and comes back as the number found. The map
        // below still has 256 entries, because giflib accepts only powers of two.
        int colours = 256;
        GifColorType palette[256] = {};
        if (GifQuantizeBuffer(unsigned(width_), unsigned(height_), &colours, red.data(), green.data(), blue.data(),
                              indices.data(), palette) == GIF_ERROR)
            throw Error(kEncodeFailed);
        ColorMapObject* map = GifMakeMapObject(256, palette);
        if (map == nullptr) throw Error(kEncodeFailed);
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        // The difference of two rounded starts, not a rounded length, which keeps the sum exact.
        control.DelayTime = int(Tick(frames_ + 1, fps_, 100) - Tick(frames_, fps_, 100));
        GifByteType extension[4];
        const std::size_t length = EGifGCBToExtension(&control, extension);
        bool written = EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, int(length), extension) != GIF_ERROR &&
                       EGifPutImageDesc(gif_, 0, 0, width_, height_, false, map) != GIF_ERROR;
        // giflib keeps its own copy of the map, so this one is freed whether or not the writes
        // succeeded.
        GifFreeMapObject(map);
        for (int y = 0; written && y < height_; ++y)
            written = EGifPutLine(gif_, indices.data() + std::size_t(y) * std::size_t(width_), width_) != GIF_ERROR;
        if (!written) Fail();
        ++frames_;
    }

    FileBytes Finish() override {
        GifFileType* gif = gif_;
        // Cleared before closing, so the destructor leaves the handle alone even when the next
        // line throws.
        gif_ = nullptr;
        // Closing appends the GIF trailer through AppendGif, so bytes_ is complete only after it.
        if (EGifCloseFile(gif, nullptr) == GIF_ERROR) throw Error(kEncodeFailed);
        return bytes_;
    }

private:
    [[noreturn]] void Fail() { throw Error(kEncodeFailed); }

    FileBytes bytes_;
    double fps_;
    int width_, height_;
    GifFileType* gif_ = nullptr;
    long frames_ = 0;
};

}  // namespace

AnimationEncoder::AnimationEncoder(AnimationKind kind, int width, int height, double framesPerSecond) {
    if (kind == AnimationKind::WebP)
        format_ = std::make_unique<WebPAnimation>(width, height, framesPerSecond);
    else
        format_ = std::make_unique<GifAnimation>(width, height, framesPerSecond);
}

AnimationEncoder::~AnimationEncoder() = default;

void AnimationEncoder::Add(const Picture& frame) { format_->Add(frame); }

FileBytes AnimationEncoder::Finish() { return format_->Finish(); }

}  // namespace terrella
