#pragma once
// The two mappings of one view in one picture, for every front end's Compare: the forward
// pass (texel to pixel, what "Start" draws) and the inverse mapping (pixel to texel,
// inverse_mapping.h), either divided at a column or as their difference. The forward pass's
// holes come from its own coverage (coverage.h): pixels of the globe's disc it wrote no texel to.
#include <cstdint>
#include <string>

#include "render/coverage.h"
#include "render/inverse_mapping.h"
#include "view/compare_state.h"

namespace terrella {

// The divided picture: the forward picture left of `divider`, the inverse one from that
// column on. A divider outside 0..width is taken at the nearer end. The two pictures are of
// one size.
Picture DividedPicture(const Picture& forward, const Picture& inverse, int divider);

// Whether the pixel's centre lies within the globe's disc on the picture plane, for a view
// a pass has set up (the inverse mapping's own test: only there does it fetch a texel).
bool InGlobeDisc(const TDraw3D& view, ScreenPoint pixel);

// The classes of the difference picture, in the order of its legend.
enum class DifferenceClass { Hole, Differs, Same };
DifferenceClass DifferenceOf(const TDraw3D& view, const Picture& forward, const Picture& inverse,
                             const Coverage& coverage, ScreenPoint pixel);

struct DifferenceLegendEntry {
    DifferenceClass kind;
    const char* label;
    Colour colour;  // Same has none of its own: the forward picture there is dimmed
};
// A hole in the coverage map's red; a pixel coloured differently in a yellow that no dimmed
// pixel reaches; the rest the forward picture at a third of its brightness, as the coverage
// map dims what lies outside the globe.
inline constexpr const char* kDifferenceTitle = "Forward against inverse";
inline constexpr DifferenceLegendEntry kDifferenceLegend[] = {
    {DifferenceClass::Hole, "a hole: no texel in the forward pass", kCoverageLegend[0].colour},
    {DifferenceClass::Differs, "coloured differently", {255, 221, 0}},
    {DifferenceClass::Same, "the same colour: the forward picture, dimmed", {0, 0, 0}},
};

// The difference picture of a view that both mappings drew from the same view state (`view`
// is the forward pass's state: the same set-up as the inverse one). A hole is a pixel of the
// globe's disc whose coverage count is 0; a hole differs in colour too, and shows as a hole.
Picture DifferencePicture(const TDraw3D& view, const Picture& forward, const Picture& inverse,
                          const Coverage& coverage);

struct DifferenceCounts {
    std::int64_t holes = 0;
    std::int64_t differs = 0;  // coloured differently, holes not counted
};
DifferenceCounts CountDifferences(const TDraw3D& view, const Picture& forward, const Picture& inverse,
                                  const Coverage& coverage);
// The difference legend's line of figures: "12 holes, 345 other pixels coloured differently".
std::string DifferenceFigureLine(const DifferenceCounts& counts);

}  // namespace terrella
