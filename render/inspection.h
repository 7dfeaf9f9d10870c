#pragma once
// The inspector's questions to one pass: which texels were written to a pixel, where a texel
// went, and how many texels each pixel got. All answered by watching a real pass
// (RenderPass with an observer), never by computing the steps a second time.
#include <string>
#include <vector>

#include "render/coverage.h"
#include "render/render_pass.h"

namespace terrella {

// A pixel's journey: every texel written to it, in sweep order; the last one is what shows.
struct PixelProbe {
    ScreenPoint pixel;
    std::vector<TexelVisit> writes;
};

// Where a texel went: each time the sweep reached it (once, as a rule).
struct TexelProbe {
    int column = 0, row = 0;
    std::vector<TexelVisit> visits;
    // For each visit, how many later texels were written to the same pixel (0: it shows).
    std::vector<int> overwritten;
};

class Inspection : public TexelObserver {
public:
    // `width` x `height`: the view picture's size, for the coverage.
    Inspection(int width, int height) : coverage(width, height) {}

    void ProbePixel(ScreenPoint pixel) { pixels.push_back({pixel, {}}); }
    void ProbeTexel(int column, int row) { texels.push_back({column, row, {}, {}}); }

    // The shading's values for the texels probed and those written to a pixel probed.
    bool WantsShadingSteps(int row, int column, ScreenPoint screen) override;
    void Visited(const TexelVisit& visit) override;
    // Whole visits only of the texels probed and those written to a pixel probed: the pass
    // takes the steps for those alone, and counts the other writes for the coverage.
    bool Sparse() const override { return true; }
    std::vector<TexelAt> Watched() const override;
    void Written(ScreenPoint screen) override;

    std::vector<PixelProbe> pixels;
    std::vector<TexelProbe> texels;
    Coverage coverage;
};

// The last pass swept to its end: its latitude is past the last one. Not so before any
// pass, in the middle of one, or after one that an error ended.
inline bool SweepFinished(const TDraw3D& view) { return !(view.Theta <= view.ThetaEnd); }

// The view state that gives again the pass that left `view`: the same state with the light
// angles, which the pass turned into radians, as degrees that turn into the very same
// radians. Every other input of a pass is left as it was read.
TDraw3D PassInputsOf(const TDraw3D& view);

// A pass run again for the inspector, on a copy of the view state.
struct InspectedPass {
    TDraw3D view;  // as the pass left it, its picture included
    RenderCounts counts;
    std::string error;  // the message that ended the pass, empty when it finished
};

// Renders from `inputs`, the view state as ReadParameters leaves it before a pass (its
// picture only gives the size), showing every texel to `inspection`. Nothing is shown to a
// host and no events are handled, so no nested pass can interfere.
InspectedPass InspectPass(const TDraw3D& inputs, const Picture& texture, int width, int height,
                          const Picture& background, Inspection& inspection);

// Why there is nothing to inspect.
inline constexpr const char* kNoFinishedPass =
    "There is no finished pass to inspect: press \"Start\" and let the pass finish.";
inline constexpr const char* kPassNoLongerShown =
    "The view no longer shows the last pass of the pictures loaded now (another texture or "
    "background was loaded since): press \"Start\".";

// The inspector's one way to a pass: the pass that left `shown` (its picture is the one on
// screen) run again with the pictures loaded now, for `inspection`. Returns "" when the
// copy's picture equals the one shown, else why there is nothing to inspect (and `pass` may
// be unset).
std::string InspectShownPass(const TDraw3D& shown, const Picture& texture, int width, int height,
                             const Picture& background, Inspection& inspection, InspectedPass& pass);

}  // namespace terrella
