#pragma once
// Frames in one process: the pictures loaded once, frame k rendered with its own horizontal
// view and light angles, each frame written while the next one renders, in order.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/state_json.h"
#include "render/render_pass.h"
#include "view/parameters.h"

namespace terrella::cli {

// The options ask for more than one plain render: frames, the Sun's light or a point of view.
bool AsksForFrames(const Options& options);

// The parameters of frame k: the options' numbers as the panel reads their texts, the view
// from --look-at, the light from --sun, then the turns: A + (turnView * k) / frames and
// L + (turnLight * k) / frames, in double as written.
ViewParameters FrameParameters(const Options& options, int k);

// What one frame used and what its pass got through.
struct FrameRecord {
    double alfaView;   // degrees
    double betaView;   // degrees
    double alfaLight;  // degrees, before the pass converts it
    RenderCounts counts;
};

// The state file's extra fields for frames: "frames" (one object a frame) and, with --sun,
// "sun", as an object of them.
StateJsonValue FrameStateFields(const Options& options, const std::vector<FrameRecord>& frames);

// Returns the exit status as RunRender does: 0 done, 1 a frame or a file failed (the frames
// written before it stay; no animation is written), its message on `err`.
int RunFrames(const Options& options, std::FILE* err);

}  // namespace terrella::cli
