// The one render entry: the parameters read first, then the pass, from texts or numbers.
#include "render/render_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "numeric/error.h"

namespace terrella {
namespace {

// Land, water and black texels, fixed by the position.
Picture MixedTexture(int width, int height) {
    Picture texture(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = texture.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            // Bands 7 columns wide and 3 rows tall: at y = 0, x = 7 gives kind 1 and x = 14 gives
            // kind 2. The blue value 40 + y fits a byte up to y = 215; the tallest texture here,
            // 120 rows, reaches 159.
            const int kind = (x / 7 + y / 3) % 3;
            row[3 * x] = std::uint8_t(kind == 1 ? 200 : 40 + y);          // blue
            row[3 * x + 1] = std::uint8_t(kind == 2 ? 0 : 90 + x % 100);  // green
            row[3 * x + 2] = std::uint8_t(kind == 2 ? 0 : 60 + x % 120);  // red
        }
    }
    return texture;
}

TDraw3D WhiteView() {
    TDraw3D view;
    view.InitPicture(1024, 768);
    view.FillPicture(255, 255, 255);
    return view;
}

// Records two of the host's calls; the others keep RenderHost's own behaviour and leave no trace
// in events.
struct Calls : RenderHost {
    std::vector<std::string> events;
    void SetGaugeVisible(bool visible) override { events.push_back(visible ? "gauge on" : "gauge off"); }
    void ShowView() override { events.push_back("show"); }
};

// Comparing bit patterns is stricter than ==: 0.0 and -0.0 differ, and a NaN equals itself. The
// memcpy reads the bits without breaking the aliasing rules.
std::uint64_t Bits(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

TEST(RenderView, ASecondRenderOfTheSameViewDrawsTheSameLight) {
    const Picture texture = MixedTexture(1100, 90);
    const Picture background(1024, 768);
    TDraw3D view = WhiteView();
    RenderHost host;
    RenderCounts counts;
    RenderView(view, ParameterTexts{}, PicturesOf(texture, background), host, counts);
    // Kept before the second render, which draws into the same view.
    const Picture first = view.ViewPicture;
    const RenderCounts firstCounts = counts;
    const TVector light = view.Light;
    const double alfaLightRadians = view.AlfaLight;

    // The counts go in again uncleared, so the rows compared below would differ if a pass added to
    // the old ones. A light angle left in radians would be converted twice: 10° becomes 0.1745,
    // then 0.0030.
    RenderView(view, ParameterTexts{}, PicturesOf(texture, background), host, counts);
    EXPECT_TRUE(view.ViewPicture == first) << "the second render drew another picture";
    EXPECT_EQ(view.Light, light);
    EXPECT_EQ(Bits(view.AlfaLight), Bits(alfaLightRadians));
    EXPECT_EQ(counts.visible, firstCounts.visible);
    EXPECT_EQ(counts.rows, firstCounts.rows);
}

TEST(RenderView, NumbersAndTheirTextsGiveTheSameStateAndPicture) {
    const Picture texture = MixedTexture(1300, 120);
    const Picture background(1024, 768);
    ParameterTexts texts;
    texts.X1 = "-3";
    texts.X2 = "3.5";
    texts.Y1 = "-2.25";
    texts.AlfaView = "200";
    texts.BetaView = "-35";
    texts.D = "7";
    texts.AlfaLight = "170";
    texts.BetaLight = "-20";
    // By position, in the order of the texts above. Every number here is exact in binary, so
    // rounding in the text reader cannot cause a difference.
    const ViewParameters values{-3, 3.5, -2.25, 200, -35, 7, 170, -20};
    for (const bool defaults : {true, false}) {
        SCOPED_TRACE(defaults ? "panel defaults" : "another view");
        TDraw3D fromTexts = WhiteView(), fromValues = WhiteView();
        RenderHost host;
        RenderCounts textCounts, valueCounts;
        RenderView(fromTexts, defaults ? ParameterTexts{} : texts, PicturesOf(texture, background), host, textCounts);
        RenderView(fromValues, defaults ? ViewParameters{} : values, PicturesOf(texture, background), host,
                   valueCounts);
        EXPECT_TRUE(fromTexts.ViewPicture == fromValues.ViewPicture);
        // Y2 is derived, not given: for the second view it is 6.5 · 768 / 1024 − 2.25 = 2.625.
        for (const auto& [a, b] : {std::pair{fromTexts.Y2, fromValues.Y2},
                                   {fromTexts.AlfaLight, fromValues.AlfaLight},
                                   {fromTexts.ThetaEnd, fromValues.ThetaEnd},
                                   {fromTexts.D, fromValues.D}})
            EXPECT_EQ(Bits(a), Bits(b));
        EXPECT_EQ(fromTexts.Eye, fromValues.Eye);
        EXPECT_EQ(textCounts.visible, valueCounts.visible);
        // Keeps the equal counts from being two zeros.
        EXPECT_GT(textCounts.visible, 0);
    }
}

TEST(RenderView, AParameterThatRaisesEndsTheRenderBeforeTheGaugeShows) {
    const Picture texture = MixedTexture(1100, 20);
    const Picture background(1024, 768);
    TDraw3D view = WhiteView();
    ParameterTexts texts;
    texts.X1 = "-1.7e308";
    // Each limit alone fits a double, whose largest value is about 1.8e308; the derived 2.55e308
    // does not.
    texts.X2 = "1.7e308";  // Y2 = 3.4e308 · 768 / 1024 − 2.5 is too large for a double
    Calls host;
    RenderCounts counts;
    // A nonzero mark, since 0 could not tell untouched counts from cleared ones.
    counts.rows = 7;
    try {
        RenderView(view, texts, PicturesOf(texture, background), host, counts);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), kOverflow);
    }
    EXPECT_TRUE(host.events.empty());
    EXPECT_EQ(counts.rows, 7) << "the pass never began";
    EXPECT_EQ(view.X2, 1.7e308);  // read up to the field that raised
}

}  // namespace
}  // namespace terrella
