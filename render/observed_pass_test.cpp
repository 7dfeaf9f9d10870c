// The inspector's pass in its fast form, which takes the steps only for the texels probed
// and those written to a pixel probed, against the same probes watched texel by texel: the
// same visits, number for number, the same coverage, picture, counts and view state.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>

#include "render/inspection.h"
#include "testsupport/test_picture.h"
#include "view/parameters.h"

namespace terrella {
namespace {

// Hands everything on to an inspection, but as an observer that wants every texel: the
// pass then takes the steps for all of them, as it always did for an observer.
struct EveryTexel : TexelObserver {
    explicit EveryTexel(Inspection& next) : next(next) {}
    bool WantsShadingSteps(int row, int column, ScreenPoint screen) override {
        return next.WantsShadingSteps(row, column, screen);
    }
    void Visited(const TexelVisit& visit) override { next.Visited(visit); }
    Inspection& next;
};

// Everything a visit holds; for a texel facing away, only what the pass computed for it.
auto Fields(const TexelVisit& v) {
    const bool visible = v.visible;
    return std::make_tuple(v.row, v.column, v.phi, v.theta, v.point.x, v.point.y, v.point.z, v.normalDot, v.q.X, v.q.Y,
                           v.screen.X, v.screen.Y, v.visible, v.written, visible ? v.texel : Colour{},
                           visible ? v.colour : Colour{}, visible ? v.shading.cosEye : 0.f,
                           visible ? v.shading.cosLight : 0.f, visible && v.shading.lit, visible && v.shading.water,
                           visible ? v.shading.intensity : 0.f);
}

struct ViewCase {
    const char* name;
    const char *x1, *x2, *y1, *alfa, *beta, *d;
};

// The panel defaults; magnified past one texel per pixel; from below and close by; a pole;
// a world window that leaves most of the globe off the picture.
const ViewCase kViews[] = {
    {"PanelDefaults", "-4.5", "2.5", "-2.5", "10", "25", "100"},
    {"Zoomed", "-0.5", "0.5", "-0.375", "10", "25", "100"},
    {"CloseFromBelow", "-3", "1.5", "-2", "222.5", "-35", "3.5"},
    {"OverTheNorthPole", "-2.6", "2.6", "-2", "30", "89", "50"},
    {"MostlyOffThePicture", "1", "3", "1", "-60", "10", "100"},
};

class ObservedPass : public testing::TestWithParam<ViewCase> {};

TEST_P(ObservedPass, TakesTheStepsOnlyWhereAskedAndGivesEveryNumberOfTheStepsTexelByTexel) {
    static const Picture texture = Filled(2048, 1024, TexturePattern);
    static const Picture background = Filled(1024, 768, BackgroundPattern);
    const ViewCase& c = GetParam();
    ParameterTexts texts;
    texts.X1 = c.x1, texts.X2 = c.x2, texts.Y1 = c.y1, texts.AlfaView = c.alfa, texts.BetaView = c.beta, texts.D = c.d;
    TDraw3D inputs;
    inputs.InitPicture(1024, 768);
    ReadParameters(inputs, texts);

    // The same probes for both: pixels anywhere and on the globe's middle, texels anywhere
    // (about half face away), and the texel of the first and last longitude of a row.
    Inspection fast(1024, 768), steps(1024, 768);
    std::mt19937 random(11);
    for (int i = 0; i < 200; ++i) {
        const ScreenPoint pixel = i % 2 ? ScreenPoint{std::uniform_int_distribution<int>(0, 1023)(random),
                                                      std::uniform_int_distribution<int>(0, 767)(random)}
                                        : ScreenPoint{std::uniform_int_distribution<int>(400, 900)(random),
                                                      std::uniform_int_distribution<int>(150, 650)(random)};
        fast.ProbePixel(pixel);
        steps.ProbePixel(pixel);
    }
    for (int i = 0; i < 60; ++i) {
        const int column = i < 2 ? kFirstColumn - i : std::uniform_int_distribution<int>(0, 2047)(random);
        const int row = std::uniform_int_distribution<int>(0, 1023)(random);
        fast.ProbeTexel(column, row);
        steps.ProbeTexel(column, row);
    }
    EveryTexel everyTexel(steps);
    ASSERT_TRUE(fast.Sparse());
    ASSERT_FALSE(everyTexel.Sparse());

    TDraw3D fastView = inputs, stepsView = inputs;
    RenderHost host;
    RenderCounts fastCounts, stepsCounts;
    RenderPass(fastView, texture, 2048, 1024, background, host, fastCounts, fast);
    RenderPass(stepsView, texture, 2048, 1024, background, host, stepsCounts, everyTexel);

    EXPECT_TRUE(fastView.ViewPicture == stepsView.ViewPicture);
    EXPECT_EQ(std::tie(fastCounts.rows, fastCounts.texels, fastCounts.visible),
              std::tie(stepsCounts.rows, stepsCounts.texels, stepsCounts.visible));
    EXPECT_EQ(std::tie(fastView.P, fastView.Phi, fastView.Theta, fastView.Red, fastView.Green, fastView.Blue),
              std::tie(stepsView.P, stepsView.Phi, stepsView.Theta, stepsView.Red, stepsView.Green, stepsView.Blue));

    int writes = 0, facingAway = 0, overwritten = 0;
    for (std::size_t i = 0; i < steps.pixels.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "pixel " << steps.pixels[i].pixel.X << ", " << steps.pixels[i].pixel.Y);
        ASSERT_EQ(fast.pixels[i].writes.size(), steps.pixels[i].writes.size());
        for (std::size_t k = 0; k < steps.pixels[i].writes.size(); ++k)
            EXPECT_EQ(Fields(fast.pixels[i].writes[k]), Fields(steps.pixels[i].writes[k])) << "write " << k;
        writes += int(steps.pixels[i].writes.size());
    }
    for (std::size_t i = 0; i < steps.texels.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "texel " << steps.texels[i].column << ", " << steps.texels[i].row);
        ASSERT_EQ(fast.texels[i].visits.size(), steps.texels[i].visits.size());
        for (std::size_t k = 0; k < steps.texels[i].visits.size(); ++k) {
            EXPECT_EQ(Fields(fast.texels[i].visits[k]), Fields(steps.texels[i].visits[k])) << "visit " << k;
            facingAway += !steps.texels[i].visits[k].visible;
        }
        EXPECT_EQ(fast.texels[i].overwritten, steps.texels[i].overwritten);
        for (int later : steps.texels[i].overwritten) overwritten += later > 0;
    }
    EXPECT_EQ(fast.coverage.Histogram(), steps.coverage.Histogram());
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            ASSERT_EQ(fast.coverage.Count({x, y}), steps.coverage.Count({x, y})) << x << ", " << y;

    // The probes met what they are there for.
    EXPECT_GT(writes, 0);
    EXPECT_GT(facingAway, 10);
    if (std::string(c.name) == "PanelDefaults") {
        EXPECT_GT(overwritten, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Inspection, ObservedPass, testing::ValuesIn(kViews),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace terrella
