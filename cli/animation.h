#pragma once
// An animated picture that a web browser plays, looping forever: a lossless WebP (libwebp's
// animation encoder) or a GIF (giflib; 256 colours a frame, chosen by median cut).
#include <memory>
#include <optional>
#include <string_view>

#include "pictures/picture_encoding.h"
#include "view/picture.h"

namespace terrella {

enum class AnimationKind { WebP, Gif };

// The kind a file name asks for by its extension, in any case of letters: "webp" or "gif".
std::optional<AnimationKind> AnimationKindOf(std::string_view fileName);

// Frames go in one at a time and are encoded as they come; Finish gives the whole file.
// Raises Error when the encoder fails.
class AnimationEncoder {
public:
    // `framesPerSecond` > 0. Frame k is shown from k / framesPerSecond seconds on, rounded to
    // the format's clock (milliseconds for WebP, hundredths of a second for GIF).
    AnimationEncoder(AnimationKind kind, int width, int height, double framesPerSecond);
    ~AnimationEncoder();
    AnimationEncoder(const AnimationEncoder&) = delete;
    AnimationEncoder& operator=(const AnimationEncoder&) = delete;

    void Add(const Picture& frame);  // the size given at construction
    FileBytes Finish();

    struct Format;  // one per kind

private:
    std::unique_ptr<Format> format_;
};

}  // namespace terrella
