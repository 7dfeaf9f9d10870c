// Compare: the divided picture takes each column from the right mapping; the difference
// picture marks the forward pass's holes in red exactly where its coverage is 0 within the
// disc, other pixels coloured differently in yellow, and dims the rest.
#include "render/compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "numeric/error.h"
#include "render/render_view.h"
#include "testsupport/test_picture.h"

namespace terrella {
namespace {

Rgb RgbOf(Colour c) { return {c.red, c.green, c.blue}; }

struct DividerCase {
    const char* name;
    int divider;
    int firstInverseColumn;
};

class Divided : public testing::TestWithParam<DividerCase> {};

// Seven columns: the rows carry padding, which a copy by whole rows would get wrong.
TEST_P(Divided, TakesTheForwardPictureLeftOfTheDividerAndTheInverseFromIt) {
    const Picture forward = Filled(7, 3, [](int x, int y) { return Rgb{std::uint8_t(x), std::uint8_t(y), 10}; });
    const Picture inverse = Filled(7, 3, [](int x, int y) { return Rgb{std::uint8_t(x), std::uint8_t(y), 200}; });
    const Picture divided = DividedPicture(forward, inverse, GetParam().divider);
    ASSERT_EQ(divided.Width(), 7);
    ASSERT_EQ(divided.Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(GetPixel(divided, x, y), GetPixel(x < GetParam().firstInverseColumn ? forward : inverse, x, y))
                << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(Compare, Divided,
                         testing::Values(DividerCase{"Middle", 3, 3}, DividerCase{"AtTheLeftEdge", 0, 0},
                                         DividerCase{"OneColumnIn", 1, 1}, DividerCase{"LastColumn", 6, 6},
                                         DividerCase{"AtTheRightEdge", 7, 7}, DividerCase{"LeftOfThePicture", -5, 0},
                                         DividerCase{"RightOfThePicture", 40, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Divided, RefusesPicturesOfTwoSizes) {
    EXPECT_THROW(DividedPicture(Uniform(7, 3, {}), Uniform(7, 4, {}), 3), Error);
    EXPECT_THROW(DividedPicture(Uniform(7, 3, {}), Uniform(6, 3, {}), 3), Error);
}

// Both mappings of one small view: a texture of 40 x 20 texels magnified to several pixels a
// texel, so the forward pass leaves holes, with the rim in the picture; on a magenta
// background, which the land colour never shades to, so magenta shows where a mapping left
// the background.
struct TwoMappings {
    TDraw3D view;  // the forward pass's state
    Picture forward, inverse;
    Coverage coverage{120, 90};
};

constexpr Rgb kMagenta{255, 0, 255};

TwoMappings MapBothWays(TextureFilter filter) {
    ParameterTexts texts;
    texts.X1 = "-2.2";
    texts.X2 = "2.2";
    texts.Y1 = "-1.5";
    texts.AlfaView = "40";
    texts.BetaView = "25";
    const Picture texture = Filled(40, 20, [](int x, int y) {
        return Rgb{std::uint8_t(120 + 3 * x), std::uint8_t(60 + 4 * y), 30};  // land: blue below red and green
    });
    const Picture background = Uniform(120, 90, kMagenta);
    TwoMappings m;
    m.view.InitPicture(120, 90);
    RenderHost quiet;
    RenderCounts counts;
    RenderView(m.view, texts, PicturesOf(texture, background), quiet, counts, m.coverage);
    m.forward = m.view.ViewPicture;
    TDraw3D inverse;
    inverse.InitPicture(120, 90);
    InverseView(inverse, texts, PicturesOf(texture, background), filter);
    m.inverse = inverse.ViewPicture;
    return m;
}

TEST(Difference, MarksHolesWhereCoverageIsZeroInsideTheDiscAndDimsWhatAgrees) {
    for (const TextureFilter filter : {TextureFilter::Nearest, TextureFilter::Bilinear}) {
        SCOPED_TRACE(NameOf(kTextureFilters, filter));
        const TwoMappings m = MapBothWays(filter);
        const Picture difference = DifferencePicture(m.view, m.forward, m.inverse, m.coverage);
        const Rgb red = RgbOf(kDifferenceLegend[int(DifferenceClass::Hole)].colour);
        const Rgb yellow = RgbOf(kDifferenceLegend[int(DifferenceClass::Differs)].colour);
        int holes = 0, differs = 0, same = 0, inDisc = 0;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 120; ++x) {
                SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
                // The inverse mapping leaves no hole: its globe is the disc.
                const bool disc = GetPixel(m.inverse, x, y) != kMagenta;
                EXPECT_EQ(InGlobeDisc(m.view, {x, y}), disc);
                inDisc += disc;
                const Rgb shown = GetPixel(difference, x, y);
                const Rgb f = GetPixel(m.forward, x, y);
                if (disc && m.coverage.Count({x, y}) == 0) {
                    // A hole leaves the forward pass's background in the disc.
                    EXPECT_EQ(f, kMagenta);
                    EXPECT_EQ(shown, red);
                    ++holes;
                } else if (f != GetPixel(m.inverse, x, y)) {
                    EXPECT_EQ(shown, yellow);
                    ++differs;
                } else {
                    EXPECT_EQ(shown, (Rgb{std::uint8_t(f.r / 3), std::uint8_t(f.g / 3), std::uint8_t(f.b / 3)}));
                    ++same;
                }
                if (HasFailure()) return;
            }
        // The fixture holds every class, and holes away from the rim as well as near it.
        EXPECT_GT(holes, 500);
        EXPECT_GT(differs, 100);
        EXPECT_GT(same, 1000);
        EXPECT_LT(inDisc, 120 * 90);
        const DifferenceCounts counts = CountDifferences(m.view, m.forward, m.inverse, m.coverage);
        EXPECT_EQ(counts.holes, holes);
        EXPECT_EQ(counts.differs, differs);
    }
}

// Without a single write every pixel of the disc is a hole, and none outside it is.
TEST(Difference, WithoutCoverageTheWholeDiscIsAHole) {
    const TwoMappings m = MapBothWays(TextureFilter::Nearest);
    const DifferenceCounts counts = CountDifferences(m.view, m.forward, m.inverse, Coverage(120, 90));
    int discPixels = 0;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x) discPixels += GetPixel(m.inverse, x, y) != kMagenta;
    EXPECT_GT(discPixels, 0);
    EXPECT_EQ(counts.holes, discPixels);
}

}  // namespace
}  // namespace terrella
