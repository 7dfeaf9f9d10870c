#pragma once
// Coverage: how many texels a pass wrote to each pixel of the view picture. Forward mapping,
// texel to pixel, leaves holes where the globe is magnified past one texel per pixel, and
// writes many texels to one pixel at the rim and near the poles.
#include <cstdint>
#include <vector>

#include "render/texel_visit.h"
#include "view/picture.h"

namespace terrella {

class Coverage : public TexelObserver {
public:
    Coverage() = default;
    Coverage(int width, int height);

    // Counting needs no shading values.
    bool WantsShadingSteps(int, int, ScreenPoint) override { return false; }
    void Visited(const TexelVisit& visit) override;
    // One texel written to `screen`.
    void Written(ScreenPoint screen) override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Texels written to the pixel; 0 for a pixel outside the picture.
    std::uint32_t Count(ScreenPoint pixel) const;
    // No texel was written to the pixel, while its row has written pixels on both sides of
    // it and its column has written pixels above and below it.
    bool IsHole(ScreenPoint pixel) const;

    struct Statistics {
        std::int64_t holes = 0;
        std::int64_t written = 0;  // pixels written at least once
        std::int64_t writes = 0;   // pixel writes, all told
        std::uint32_t max = 0;     // the largest count
        double mean = 0;           // writes per written pixel; 0 when none was written
    };
    Statistics Summary() const;
    // histogram[k]: the pixels written exactly k times, k = 0 included; it ends at the largest count.
    std::vector<std::int64_t> Histogram() const;

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> counts_;
    // The written extent of every row and every column, for the hole test; empty: first > last.
    std::vector<int> rowFirst_, rowLast_, columnFirst_, columnLast_;
};

// The classes of the coverage map, in the order of its legend.
enum class CoverageClass { Hole, Once, Twice, ThreeOrFour, FiveToEight, MoreThanEight, Outside };
CoverageClass ClassOf(const Coverage& coverage, ScreenPoint pixel);

struct CoverageLegendEntry {
    CoverageClass kind;
    const char* label;
    Colour colour;  // Outside has none of its own: the picture there is dimmed
};
// Holes in a warning red; the counts on a sequential scale from pale yellow to deep blue.
inline constexpr CoverageLegendEntry kCoverageLegend[] = {
    {CoverageClass::Hole, "0: a hole", {230, 0, 38}},
    {CoverageClass::Once, "1", {255, 255, 204}},
    {CoverageClass::Twice, "2", {161, 218, 180}},
    {CoverageClass::ThreeOrFour, "3-4", {65, 182, 196}},
    {CoverageClass::FiveToEight, "5-8", {44, 127, 184}},
    {CoverageClass::MoreThanEight, "more than 8", {37, 52, 148}},
    {CoverageClass::Outside, "outside the globe: the view, dimmed", {0, 0, 0}},
};

// A map of classes over a picture, `width` x `height`: each pixel in the colour
// `colourOf(pixel)` gives (a `const Colour*`), and where it gives none, `under` at a third of
// its brightness (black beyond it), so the classes stand out against a dim picture.
template <typename ColourOf>
Picture ClassMap(int width, int height, const Picture& under, ColourOf colourOf) {
    Picture map(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* to = map.ScanLine(y);
        const std::uint8_t* from = y < under.Height() ? under.ScanLine(y) : nullptr;
        for (int x = 0; x < width; ++x) {
            if (const Colour* c = colourOf(ScreenPoint{x, y})) {
                to[3 * x] = c->blue;
                to[3 * x + 1] = c->green;
                to[3 * x + 2] = c->red;
                continue;
            }
            for (int channel = 0; channel < 3; ++channel)
                to[3 * x + channel] = from && x < under.Width() ? std::uint8_t(from[3 * x + channel] / 3) : 0;
        }
    }
    return map;
}

// The coverage map at the picture's size: every pixel in its class's colour, and outside the
// globe the picture itself (the view as rendered) at a third of its brightness.
Picture CoverageMap(const Coverage& coverage, const Picture& view);

}  // namespace terrella
