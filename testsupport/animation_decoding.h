#pragma once
// Tests' view of an animation: every frame as its format's own library decodes it.
#include <vector>

#include "cli/animation.h"
#include "view/picture.h"

namespace terrella {

struct DecodedAnimation {
    std::vector<Picture> frames;  // the whole canvas after each frame
    std::vector<int> endsMs;      // when each frame ends
    int loops = -1;               // 0: forever; -1: no loop count found
};

// Empty frames when the bytes do not decode.
DecodedAnimation DecodeAnimation(AnimationKind kind, const FileBytes& bytes);

}  // namespace terrella
