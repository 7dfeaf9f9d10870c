// Whatever a student types or loads, a render ends in a picture or in one of the system's
// messages: never a crash, a hang, or a read or write outside a picture. Run under the
// sanitizers too (make test-sanitize).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "numeric/error.h"
#include "render/render_view.h"
#include "view/parameter_table.h"

namespace terrella {
namespace {

// The test compares the whole message with these entries, so a change of wording or letter case in
// an error's text fails the cases that end in it.
const std::set<std::string> kSystemMessages = {"Floating point division by zero", "Invalid floating point operation",
                                               "Floating point overflow", "Scan line index out of range"};

// A texture with land, water and black texels, so every shading path runs.
Picture StripedTexture(int width, int height) {
    Picture texture(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = texture.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            // Integer division makes patches 7 texels wide and 5 high. For example, (0, 0) gives
            // kind 0, (7, 0) gives 1, and (7, 5) gives 1 + 1 = 2, the black one. A 1 x 1 or 2 x 2
            // texture holds kind 0 alone.
            const int kind = (x / 7 + y / 5) % 3;
            // The bytes of a texel lie in the order blue, green, red, so kind 0 has blue as its
            // strongest colour and kind 1 has red.
            row[3 * x] = kind == 0 ? 200 : kind == 1 ? 40 : 0;
            row[3 * x + 1] = kind == 0 ? 80 : kind == 1 ? 160 : 0;
            row[3 * x + 2] = kind == 0 ? 30 : kind == 1 ? 220 : 0;
        }
    }
    return texture;
}

struct HostileCase {
    std::string name;
    ParameterTexts texts;
    // The sizes come last and have defaults, so a case may stop after its texts. One that changes
    // only the background must still repeat 256, 128 to reach it.
    int textureWidth = 256, textureHeight = 128;
    int backgroundWidth = 1024, backgroundHeight = 768;
};

// The field is chosen by member pointer and the others keep their defaults, so a failure points at
// that one value.
ParameterTexts With(std::string ParameterTexts::*field, std::string value) {
    ParameterTexts texts;
    texts.*field = std::move(value);
    return texts;
}

class HostileRender : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileRender, EndsInAPictureOrASystemMessage) {
    const auto& c = GetParam();
    TDraw3D view;
    view.InitPicture(1024, 768);
    view.FillPicture(255, 255, 255);
    const Picture texture = StripedTexture(c.textureWidth, c.textureHeight);
    Picture background(c.backgroundWidth, c.backgroundHeight);
    RenderHost host;
    RenderCounts counts;
    // A finished render and a listed message both pass. Only Error is caught: an exception of
    // another type escapes and fails the case.
    try {
        RenderView(view, c.texts, PicturesOf(texture, background), host, counts);
    } catch (const Error& e) {
        EXPECT_TRUE(kSystemMessages.contains(e.what())) << e.what();
    }
    // Checked after either ending, so an error must leave the view picture at its full size too.
    EXPECT_EQ(view.ViewPicture.Width(), 1024);
    EXPECT_EQ(view.ViewPicture.Height(), 768);
}

std::vector<HostileCase> HostileCases() {
    // Names must be unique and made of letters, digits or underscores, since they become test
    // names. An empty {} for the texts means the defaults.
    std::vector<HostileCase> cases = {
        {"NotNumbers", {"x", "1,5", "-", "", " ", "e3", "+", "."}},
        {"HugeEyeDistance", With(&ParameterTexts::D, "1e308")},
        {"HugeNegativeEyeDistance", With(&ParameterTexts::D, "-1e308")},
        {"TinyEyeDistance", With(&ParameterTexts::D, "1e-300")},
        {"EyeOnTheGlobe", With(&ParameterTexts::D, "2")},
        {"EyeAtTheCentre", With(&ParameterTexts::D, "0")},
        {"HugeHorizontalAngle", With(&ParameterTexts::AlfaView, "1e9")},
        {"HugeNegativeHorizontalAngle", With(&ParameterTexts::AlfaView, "-1e9")},
        {"HugeVerticalAngle", With(&ParameterTexts::BetaView, "1e9")},
        {"NegativeVerticalAngle", With(&ParameterTexts::BetaView, "-1e9")},
        {"HugeLightAngle", With(&ParameterTexts::AlfaLight, "-1e9")},
        {"EqualWorldLimits", {"1", "1", "-2.5", "10", "25", "100", "49", "13"}},
        {"MirroredWorldLimits", {"2.5", "-4.5", "2.5", "10", "25", "100", "49", "13"}},
        {"MillionthWideWindow", {"0", "0.000001", "0", "10", "25", "100", "49", "13"}},
        {"ZoomedIntoTheGlobe", {"-0.5", "0.5", "-0.3", "10", "25", "100", "49", "13"}},
        {"OneByOneTexture", {}, 1, 1},
        {"TwoByTwoTexture", {}, 2, 2},
        {"JustWiderThanTheStartColumn", {}, 1071, 2},
        {"NarrowTexture", {}, 300, 150},
        {"SmallBackground", {}, 256, 128, 100, 50},
        {"NarrowBackground", {}, 256, 128, 100, 800},
        {"LargeBackground", {}, 256, 128, 2000, 1500},
        {"EmptyBackground", {}, 256, 128, 0, 0},
        {"EmptyTexture", {}, 0, 0},
    };
    // Every field at ±1e308, near the largest double, e.g. "DAtMinus1e308".
    for (const Parameter& p : kParameters) {
        // The sign is spelled out because a test name cannot hold "+" or "-".
        cases.push_back({std::string(p.name) + "AtPlus1e308", With(p.text, "1e308")});
        cases.push_back({std::string(p.name) + "AtMinus1e308", With(p.text, "-1e308")});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Render, HostileRender, testing::ValuesIn(HostileCases()),
                         [](const testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

// The cases above run under "Render/HostileRender", so this plain test can share the suite name.
// It has no catch: here even a system message is a failure.
TEST(HostileRender, LargeTextureCompletes) {
    TDraw3D view;
    view.InitPicture(1024, 768);
    const Picture texture = StripedTexture(8192, 4096);
    const Picture background(1024, 768);
    RenderHost host;
    RenderCounts counts;
    RenderView(view, ParameterTexts{}, PicturesOf(texture, background), host, counts);
    // H rows, or H − 1 when the accumulated latitude passes the pole one step early.
    EXPECT_GE(counts.rows, 4095);
    EXPECT_LE(counts.rows, 4096);
}

}  // namespace
}  // namespace terrella
