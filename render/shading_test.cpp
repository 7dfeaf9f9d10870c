/*
 * Checks ShadePoint, and the step values ShadeExact returns, against colours and numbers worked
 * out beforehand. The table-driven tests build the default view, place a point by latitude and
 * longitude, load a texel into the view's Red, Green and Blue and read the pixel back from the
 * same fields. The tests built on Scene fix the point and choose light and eye by hand, to reach
 * boundaries such as an Intensity or CosEye of exactly 0. Colours are compared as whole bytes, so
 * a change of rounding can show.
 */
#include "render/shading.h"
#include "render/render_pass.h"
#include "render/shading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace terrella {
namespace {

// The panel's defaults: view 10°, 25°, distance 100; light 49°, 13°.
TDraw3D DefaultScene() {
    TDraw3D view;
    view.SetView(view.Eye, 10, 25, 100);
    // The light is a unit vector towards longitude 49°, latitude 13°, so a point placed at (13,
    // 49) has it straight overhead and a start Intensity of −1.
    const Extended a = 49 * kPi * (1.0L / 180), b = 13 * kPi * (1.0L / 180);
    view.Light = {StoreDouble(cosl(a) * cosl(b)), StoreDouble(sinl(a) * cosl(b)), StoreDouble(sinl(b))};
    return view;
}

// SpherePoint takes the longitude first, the reverse of the order here and in the case tables.
void PlaceAt(TDraw3D& view, double latitudeDegrees, double longitudeDegrees) {
    SpherePoint(view.P, StoreDouble(longitudeDegrees * kDegree), StoreDouble(latitudeDegrees * kDegree));
}

struct ShadeCase {
    // Becomes the test's suffix in gtest, so it must be unique in its table and hold only letters,
    // digits and underscores.
    const char* name;
    double latitude, longitude;
    int red, green, blue;           // texel
    int outRed, outGreen, outBlue;  // pixel
};

class WorkedShading : public testing::TestWithParam<ShadeCase> {};

TEST_P(WorkedShading, DefaultSceneGivesTheWorkedColours) {
    const auto& c = GetParam();
    TDraw3D view = DefaultScene();
    PlaceAt(view, c.latitude, c.longitude);
    view.Red = std::uint8_t(c.red);
    view.Green = std::uint8_t(c.green);
    view.Blue = std::uint8_t(c.blue);
    ShadingVectors vectors;
    ShadePoint(view, vectors);
    EXPECT_EQ(view.Red, c.outRed);
    EXPECT_EQ(view.Green, c.outGreen);
    EXPECT_EQ(view.Blue, c.outBlue);
}

// Under the light, land gets k = 1.15 in single precision, a little less than 1.15, so green 120
// gives 137 and not 138. Water gets 1 + 9 = 10: blue 140 · 10 passes 255 but red 20 · 10 does not,
// so q = 255 / 1400 ≈ 0.182, and 255 − 188q ≈ 220.8 and 255 − 60q ≈ 244.1 are truncated.
INSTANTIATE_TEST_SUITE_P(Shading, WorkedShading,
                         testing::Values(ShadeCase{"LandInLight", 20, 30, 150, 120, 90, 157, 126, 94},
                                         ShadeCase{"WaterInLight", 20, 30, 20, 60, 140, 19, 58, 135},
                                         ShadeCase{"WaterUnderTheLight", 13, 49, 20, 60, 140, 220, 244, 255},
                                         ShadeCase{"LandUnderTheLightSinglePrecision", 13, 49, 150, 120, 90, 172, 137,
                                                   103},
                                         ShadeCase{"LandUnderTheLightTurnsWhite", 13, 49, 230, 200, 150, 255, 255, 255},
                                         ShadeCase{"SmallRedStillTurnsWhite", 13, 49, 222, 10, 5, 255, 255, 255},
                                         ShadeCase{"AwayFromTheLight", 0, 300, 150, 120, 90, 0, 0, 0},
                                         ShadeCase{"BlackStaysBlack", 13, 49, 0, 0, 0, 0, 0, 0},
                                         ShadeCase{"BrightLandGreenIsCut", 13, 49, 100, 240, 100, 114, 255, 114}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShadePoint, WorkingVectorsHoldThisPoint) {
    TDraw3D view = DefaultScene();
    PlaceAt(view, 20, 30);
    ShadingVectors vectors;
    ShadePoint(view, vectors);
    EXPECT_EQ(vectors.ToCentre, (TVector{-view.P.x, -view.P.y, -view.P.z}));
    EXPECT_DOUBLE_EQ(vectors.ToEye.x, view.Eye.x - view.P.x);
    // The globe has radius 2: x = 2 cos 20° cos 30°, y = 2 cos 20° sin 30°, z = 2 sin 20°.
    EXPECT_NEAR(view.P.x, 1.627595, 5e-7);
    EXPECT_NEAR(view.P.y, 0.939693, 5e-7);
    EXPECT_NEAR(view.P.z, 0.684040, 5e-7);
}

// Light and eye arranged by hand so that the start Intensity and CosEye take chosen values.
struct Scene {
    TDraw3D view;
    // With P at (0, 0, 2) the touching plane is z = 2: CosEye is negative for an eye above it, and
    // a unit light gives a start Intensity of −light.z.
    Scene(TVector light, TVector eye) {
        view.P = {0, 0, 2};
        view.Light = light;
        view.Eye = eye;
    }
    void Shade(int red, int green, int blue) {
        view.Red = std::uint8_t(red);
        view.Green = std::uint8_t(green);
        view.Blue = std::uint8_t(blue);
        ShadingVectors vectors;
        ShadePoint(view, vectors);
    }
};

TEST(ShadePoint, IntensityExactlyZeroCountsAsTheLitSideAndTurnsBlack) {
    // Light along the touching plane: Intensity 0. Eye outside (CosEye < 0): colour kept,
    // then the land curve of 0 and the water's unchanged 0 both give black.
    for (auto [r, g, b] : {std::tuple{150, 120, 90}, std::tuple{20, 60, 140}}) {
        // The double form cannot settle this one: 0 − 2e-14 and 0 + 2e-14 round to different
        // floats, so ShadeFastFrom returns false.
        Scene scene({1, 0, 0}, {0, 0, 10});
        scene.Shade(r, g, b);
        EXPECT_EQ(scene.view.Red, 0);
        EXPECT_EQ(scene.view.Green, 0);
        EXPECT_EQ(scene.view.Blue, 0);
    }
}

TEST(ShadePoint, EyeOnTheTouchingPlaneIsBlack) {
    // ToEye is (5, 0, 0), at right angles to ToCentre. The start Intensity is −1, which keeps the
    // colour only for a CosEye below 0.
    Scene scene({0, 0, 1}, {5, 0, 2});  // CosEye exactly 0
    scene.Shade(150, 120, 90);
    EXPECT_EQ(scene.view.Red, 0);
}

TEST(ShadePoint, EyeOnThePointIsBlack) {
    // A ToEye of length 0 has no direction to divide out, yet the point must still end black, as
    // for CosEye 0.
    Scene scene({0, 0, 1}, {0, 0, 2});  // ToEye of length 0
    scene.Shade(150, 120, 90);
    EXPECT_EQ(scene.view.Blue, 0);
}

TEST(ShadePoint, WaterOnTheFarSideIsScaledByTheCosineAlone) {
    // Light and eye both below the touching plane: Intensity > 0, CosEye > 0.
    Scene scene({0, 0.6, -0.8}, {0, 0, -10});
    // Start Intensity is 0.8 and Dot(−P, Eye − P) is −2 · −12 = 24, so the signs agree and the
    // colour stays. The water curve is only for k < 0, hence plain scaling to 16, 48, 112.
    scene.Shade(20, 60, 140);
    const float k = 0.8f;
    EXPECT_EQ(scene.view.Red, int(20 * k));
    EXPECT_EQ(scene.view.Green, int(60 * k));
    EXPECT_EQ(scene.view.Blue, int(140 * k));
}

TEST(ShadePoint, WhiteOnlyAboveTwoHundredFiftyFive) {
    // Light straight down onto land: Intensity −1, k = 1.15 in single precision.
    Scene below({0, 0, 1}, {0, 0, 10});
    below.Shade(221, 0, 0);  // 221 · k ≈ 254.15
    EXPECT_EQ(below.view.Red, 254);
    EXPECT_EQ(below.view.Green, 0);
    Scene above({0, 0, 1}, {0, 0, 10});
    above.Shade(222, 0, 0);  // 222 · k ≈ 255.3
    // Green and blue went in as 0: red alone passing 255 sets all three channels.
    EXPECT_EQ(above.view.Red, 255);
    EXPECT_EQ(above.view.Green, 255);
    EXPECT_EQ(above.view.Blue, 255);
}

// The values the inspector shows are those of the exact steps: the worked example's CosEye,
// start Intensity and curve, and the class of the colour after the shadow test.
struct StepsCase {
    const char* name;
    double latitude, longitude;
    int red, green, blue;
    // cosLight is the start Intensity, intensity the factor after the land or water curve.
    double cosEye, cosLight, intensity;
    bool lit, water;
};

class ShadingStepValues : public testing::TestWithParam<StepsCase> {};

TEST_P(ShadingStepValues, AreTheWorkedOnes) {
    const auto& c = GetParam();
    TDraw3D view = DefaultScene();
    PlaceAt(view, c.latitude, c.longitude);
    std::uint8_t r = std::uint8_t(c.red), g = std::uint8_t(c.green), b = std::uint8_t(c.blue);
    TVector toCentre, toEye;
    // Shades r, g and b in place; they are copies, so the view can be loaded afresh for ShadePoint
    // below.
    const ShadingSteps steps = ShadeExact(view.P, view.Eye, view.Light, r, g, b, toCentre, toEye);
    EXPECT_NEAR(steps.cosEye, c.cosEye, 1e-6);
    EXPECT_NEAR(steps.cosLight, c.cosLight, 1e-6);
    EXPECT_NEAR(steps.intensity, c.intensity, 1e-6);
    EXPECT_EQ(steps.lit, c.lit);
    EXPECT_EQ(steps.water, c.water);
    // And the colour is ShadePoint's.
    view.Red = std::uint8_t(c.red), view.Green = std::uint8_t(c.green), view.Blue = std::uint8_t(c.blue);
    ShadingVectors vectors;
    ShadePoint(view, vectors);
    EXPECT_EQ(r, view.Red);
    EXPECT_EQ(g, view.Green);
    EXPECT_EQ(b, view.Blue);
}

// Land: 1.15 · 0.942662^1.5 ≈ 1.052524. Water: √0.942662 ≈ 0.970908. In the last row 1.15 ·
// 0.317224^1.5 ≈ 0.205469 shows the land curve at work; water would have kept 0.317224.
INSTANTIATE_TEST_SUITE_P(
    Shading, ShadingStepValues,
    testing::Values(StepsCase{"LandInLight", 20, 30, 150, 120, 90, -0.942626, -0.942662, 1.052524, true, false},
                    StepsCase{"WaterInLight", 20, 30, 20, 60, 140, -0.942626, -0.942662, 0.970908, true, true},
                    StepsCase{"WaterUnderTheLight", 13, 49, 20, 60, 140, -0.773374, -1, 10, true, true},
                    // Blackened by the shadow test, the water texel is land by the colour rule.
                    StepsCase{"WaterAwayFromTheLight", 0, 300, 20, 60, 140, -0.291731, 0.317224, 0.205469, false,
                              false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace terrella
