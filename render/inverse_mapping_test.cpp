// The inverse mapping: the fast pass against the literal one in testsupport/ on random scenes,
// byte for byte with either filter; every pixel of the disc coloured where the forward pass
// leaves holes; one pixel's journey against the pass and the view; which texels a longitude
// and a latitude take.
#include "render/inverse_mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "render/inverse_steps.h"
#include "testsupport/inverse_reference.h"
#include "testsupport/random_scene.h"
#include "testsupport/test_picture.h"

namespace terrella {
namespace {

using InverseFunction = void (*)(TDraw3D&, const Picture&, int, int, const Picture&, TextureFilter);

void Product(TDraw3D& view, const Picture& texture, int width, int height, const Picture& background,
             TextureFilter filter) {
    InversePass(view, texture, width, height, background, filter);
}
// As front ends that render many views run it: the angles' tables kept from a pass before.
void KeptTables(TDraw3D& view, const Picture& texture, int width, int height, const Picture& background,
                TextureFilter filter) {
    static SweepTablesCache tables;
    TDraw3D before = view;
    try {
        InversePass(before, texture, width, height, background, filter, &tables);
    } catch (const Error&) {}
    InversePass(view, texture, width, height, background, filter, &tables);
}

struct InverseScene {
    std::string description;
    TDraw3D inputs;  // the parameters read, the picture initialised
    Picture texture, background;
    int width = 0, height = 0;
};

struct Outcome {
    Picture picture;
    std::string error;
};

Outcome Run(const InverseScene& scene, InverseFunction pass, TextureFilter filter) {
    TDraw3D view = scene.inputs;
    Outcome out;
    try {
        pass(view, scene.texture, scene.width, scene.height, scene.background, filter);
    } catch (const Error& e) {
        out.error = e.what();
    }
    out.picture = view.ViewPicture;
    return out;
}

// Runs the pass and the literal one with both filters; returns whether the scene drew.
bool Compare(const InverseScene& scene) {
    SCOPED_TRACE(scene.description);
    bool drew = false;
    for (const TextureFilter filter : {TextureFilter::Nearest, TextureFilter::Bilinear}) {
        SCOPED_TRACE(filter == TextureFilter::Nearest ? "nearest" : "bilinear");
        const Outcome reference = Run(scene, &reference::InversePass, filter);
        for (const InverseFunction pass : {&Product, &KeptTables}) {
            const Outcome product = Run(scene, pass, filter);
            EXPECT_EQ(product.error, reference.error);
            EXPECT_TRUE(product.picture == reference.picture) << "pictures differ";
        }
        drew = drew || reference.error.empty();
    }
    return drew;
}

InverseScene MakeScene(RandomScenes& random, int maxWidth, int maxHeight, int viewWidth, int viewHeight) {
    InverseScene s;
    const ParameterTexts texts = random.Texts();
    s.inputs.InitPicture(viewWidth, viewHeight);
    try {
        ReadParameters(s.inputs, texts);
    } catch (const Error&) {
        // A text that raises leaves what was read before it; the pass runs on that.
    }
    if (random.Chance(0.05)) s.inputs.PhiEnd *= random.Real(0.2, 1.0);
    if (random.Chance(0.05)) s.inputs.ThetaEnd = random.Real(-1.0, 1.5);
    const int w = random.Int(2, maxWidth), h = random.Int(2, maxHeight);
    s.texture = random.Texture(w, h);
    s.width = w + (random.Chance(0.08) ? random.Int(-3, 40) : 0);
    s.height = h + (random.Chance(0.08) ? random.Int(-3, 60) : 0);
    if (random.Chance(0.02)) s.width = random.Int(-1, 1);
    const int bw = random.Chance(0.1) ? random.Int(1, viewWidth - 1) : viewWidth + random.Int(0, 30);
    const int bh = random.Chance(0.05) ? random.Int(0, viewHeight - 1) : viewHeight + random.Int(0, 30);
    s.background = random.Noise(bw, bh);
    s.description = "view " + std::to_string(viewWidth) + "x" + std::to_string(viewHeight) + ", texture " +
                    std::to_string(w) + "x" + std::to_string(h) + " given as " + std::to_string(s.width) + "x" +
                    std::to_string(s.height) + ", window " + texts.X1 + " " + texts.X2 + " " + texts.Y1 + ", view " +
                    texts.AlfaView + " " + texts.BetaView + " " + texts.D + ", light " + texts.AlfaLight + " " +
                    texts.BetaLight;
    return s;
}

TEST(InverseDifferential, RandomSmallScenes) {
    RandomScenes random(20261215);
    int drawn = 0, failed = 0;
    for (int i = 0; i < 200; ++i) {
        const InverseScene scene = MakeScene(random, 160, 80, random.Int(40, 320), random.Int(30, 240));
        const bool drew = Compare(scene);
        if (HasFailure()) return;
        drawn += drew;
        failed += !drew;
    }
    // Both kinds of run, or the comparison proves little.
    EXPECT_GT(drawn, 100);
    EXPECT_GT(failed, 10);
}

TEST(InverseDifferential, RandomScenesInTheFullView) {
    RandomScenes random(1215);
    for (int i = 0; i < 4; ++i) {
        Compare(MakeScene(random, 600, 300, 1024, 768));
        if (HasFailure()) return;
    }
}

TEST(InverseDifferential, FullSizeTextureWithThePanelDefaults) {
    RandomScenes random(2048);
    InverseScene scene;
    scene.inputs.InitPicture(1024, 768);
    ReadParameters(scene.inputs, ParameterTexts{});
    scene.texture = random.Texture(2048, 1024);
    scene.width = 2048;
    scene.height = 1024;
    scene.background = random.Noise(1024, 768);
    scene.description = "the panel's defaults";
    EXPECT_TRUE(Compare(scene));
}

// Angles on the middle between two texels' angles, where the nearest texel is decided by a tie,
// and on a texel's own angle, where one bilinear interval ends and the next begins: with the
// window -2.5 to 2.5 on a 64 x 48 view, column 32 and row 24 have x = 0 and y = 0, so the pixel
// there sees the view's own longitude and latitude, set on such an angle. The pass's quick tests
// must leave such angles to the steps as written.
TEST(InverseDifferential, AnglesOnTheMiddleBetweenTexelsAndOnTexels) {
    RandomScenes random(1216);
    for (const int w : {9, 17, 361}) {
        for (const int h : {9, 13}) {
            for (const bool middle : {true, false}) {
                for (int j = 0; j < w - 1; j += (w - 1) / 8) {
                    // In texel steps: a middle, or a texel's own angle (longitude 0 is given as
                    // 360; the view from a pole or from the equator is refused).
                    const double column = middle ? j + 0.5 : j + 1, row = middle ? j % (h - 1) + 0.5 : 1 + j % (h - 2);
                    if (2 * row == h - 1) continue;
                    InverseScene scene;
                    scene.inputs.InitPicture(64, 48);
                    ParameterTexts texts;
                    texts.X1 = "-2.5";
                    texts.X2 = "2.5";
                    texts.Y1 = "-1.875";
                    texts.AlfaView = std::to_string(column * 360.0 / (w - 1));
                    texts.BetaView = std::to_string(-90 + row * 180.0 / (h - 1));
                    ReadParameters(scene.inputs, texts);
                    scene.texture = random.Texture(w, h);
                    scene.width = w;
                    scene.height = h;
                    scene.background = random.Noise(64, 48);
                    scene.description = std::to_string(w) + " x " + std::to_string(h) + ", view " + texts.AlfaView +
                                        " " + texts.BetaView;
                    EXPECT_TRUE(Compare(scene)) << scene.description;
                    if (HasFailure()) return;
                }
            }
        }
    }
}

// ---- Holes ----

struct HoleView {
    const char* name;
    ParameterTexts texts;
};

ParameterTexts Zoomed() {
    ParameterTexts t;
    t.X1 = "-0.5";
    t.X2 = "0.5";
    t.Y1 = "-0.375";
    return t;
}
ParameterTexts FromBelow() {
    ParameterTexts t;
    t.AlfaView = "222.5";
    t.BetaView = "-35";
    t.D = "3.5";
    t.X1 = "-3";
    t.X2 = "1.5";
    return t;
}
ParameterTexts RimFillsTheView() {
    ParameterTexts t;
    t.X1 = "1.2";
    t.X2 = "2.2";
    t.Y1 = "-0.3";
    t.AlfaView = "300";
    t.BetaView = "80";
    return t;
}

class InverseHoles : public testing::TestWithParam<HoleView> {};

// A land texture of one colour shades to no magenta, so a magenta pixel shows the background.
TEST_P(InverseHoles, EveryPixelOfTheDiscShowsTheGlobe) {
    const Rgb magenta{255, 0, 255};
    const Picture texture = Uniform(400, 200, Rgb{200, 120, 40});
    const Picture background = Uniform(1024, 768, magenta);
    for (const TextureFilter filter : {TextureFilter::Nearest, TextureFilter::Bilinear}) {
        TDraw3D view;
        view.InitPicture(1024, 768);
        InverseView(view, GetParam().texts, PicturesOf(texture, background), filter);
        int inside = 0;
        for (int r = 0; r < 768; ++r)
            for (int c = 0; c < 1024; ++c) {
                const double x = (c - view.OX) / view.SX, y = (view.OY - r) / view.SY;
                const double radius2 = x * x + y * y;
                const bool shown = !(GetPixel(view.ViewPicture, c, r) == magenta);
                if (radius2 < 4 - 1e-9) {
                    ++inside;
                    ASSERT_TRUE(shown) << "hole at " << c << ", " << r;
                } else if (radius2 > 4 + 1e-9) {
                    ASSERT_FALSE(shown) << "globe outside the disc at " << c << ", " << r;
                }
            }
        EXPECT_GT(inside, 1000);
    }
}

INSTANTIATE_TEST_SUITE_P(Views, InverseHoles,
                         testing::Values(HoleView{"PanelDefaults", {}}, HoleView{"Zoomed", Zoomed()},
                                         HoleView{"FromBelow", FromBelow()},
                                         HoleView{"RimFillsTheView", RimFillsTheView()}),
                         [](const auto& info) { return std::string(info.param.name); });

// The fixture sees holes where there are some: the forward pass leaves them in the zoomed view.
TEST(InverseHolesFixture, TheForwardPassLeavesHolesInTheZoomedView) {
    const Rgb magenta{255, 0, 255};
    const Picture texture = Uniform(400, 200, Rgb{200, 120, 40});
    const Picture background = Uniform(1024, 768, magenta);
    TDraw3D view;
    view.InitPicture(1024, 768);
    RenderHost quiet;
    RenderCounts counts;
    RenderView(view, Zoomed(), PicturesOf(texture, background), quiet, counts);
    int holes = 0;
    for (int r = 0; r < 768; ++r)
        for (int c = 0; c < 1024; ++c) holes += GetPixel(view.ViewPicture, c, r) == magenta;
    EXPECT_GT(holes, 100000);
}

// ---- One pixel's journey ----

TEST(InverseJourney, FollowsThePassAndTheView) {
    RandomScenes random(808);
    const Picture texture = random.Texture(300, 150);
    const Picture background = random.Noise(1024, 768);
    for (const ParameterTexts& texts : {ParameterTexts{}, Zoomed(), FromBelow(), RimFillsTheView()}) {
        for (const TextureFilter filter : {TextureFilter::Nearest, TextureFilter::Bilinear}) {
            TDraw3D view;
            view.InitPicture(1024, 768);
            ReadParameters(view, texts);
            InversePass(view, texture, 300, 150, background, filter);
            int onGlobe = 0;
            for (int k = 0; k < 1024 * 768; k += 4999) {
                const ScreenPoint pixel{k % 1024, k / 1024};
                SCOPED_TRACE(std::to_string(pixel.X) + ", " + std::to_string(pixel.Y));
                const PixelJourney j = InverseJourney(view, texture, 300, 150, background, filter, pixel);
                const Rgb shown = GetPixel(view.ViewPicture, pixel.X, pixel.Y);
                EXPECT_EQ((Rgb{j.colour.red, j.colour.green, j.colour.blue}), shown);
                if (!j.onGlobe) continue;
                ++onGlobe;
                // P lies on the globe, on the eye's side, and projects back onto the pixel.
                EXPECT_NEAR(std::sqrt(j.point.x * j.point.x + j.point.y * j.point.y + j.point.z * j.point.z), 2, 1e-12);
                EXPECT_GE(TDraw3D::Dot(view.Normal, j.point), -1e-12);
                TPoint2D q;
                view.Project(j.point, q);
                EXPECT_EQ(view.ScreenX(q.X), pixel.X);
                EXPECT_EQ(view.ScreenY(q.Y), pixel.Y);
                EXPECT_NEAR(std::cos(j.phi) * std::cos(j.theta) * 2, j.point.x, 1e-12);
                EXPECT_NEAR(std::sin(j.phi) * std::cos(j.theta) * 2, j.point.y, 1e-12);
                double total = 0;
                for (int t = 0; t < j.texelCount; ++t) total += j.texels[std::size_t(t)].weight;
                EXPECT_NEAR(total, 1, 1e-12);
                EXPECT_EQ(j.texelCount, filter == TextureFilter::Nearest ? 1 : 4);
                // The colour is the filtered texel through the shading's exact steps.
                TDraw3D shade = view;
                shade.P = j.point;
                shade.Red = j.texel.red;
                shade.Green = j.texel.green;
                shade.Blue = j.texel.blue;
                ShadingVectors vectors;
                ShadePoint(shade, vectors);
                EXPECT_EQ((Colour{shade.Red, shade.Green, shade.Blue}), j.colour);
            }
            EXPECT_GT(onGlobe, 20);
        }
    }
}

// ---- Which texels ----

// A texture 5 x 3 (latitudes -π/2, 0, π/2; columns from 0, as 1070 wraps to 0) swept over the
// whole globe, longitudes π/2 apart, or, for the gap, up to 3π/2 only, 3π/8 apart.
struct PlaceCase {
    const char* name;
    double phiEndTurns;  // the sweep's last longitude, in turns
    double phi, theta;
    int nearestColumn, nearestRow;
    int lonColumn, nextColumn;  // the bilinear texels' columns
    double wx, wy;
};

class TexelPlaces : public testing::TestWithParam<PlaceCase> {};
constexpr double pi = 3.141592653589793;

TEST_P(TexelPlaces, NearestAndBilinear) {
    const auto& c = GetParam();
    TDraw3D view;
    view.InitPicture(8, 8);
    ReadParameters(view, ParameterTexts{});
    view.PhiEnd = c.phiEndTurns * 2 * pi;
    const Picture texture = Filled(5, 3, [](int x, int y) {
        return Rgb{std::uint8_t(10 * x), std::uint8_t(100 * y), 7};
    });
    InversePass(view, texture, 5, 3, Uniform(8, 8, Rgb{0, 0, 0}), TextureFilter::Nearest);
    const auto angles = SweepTables::Compute(view, 5, 3, 0);
    const TexelPlace place = PlaceOf(*angles, c.phi, c.theta);
    EXPECT_EQ(angles->column[std::size_t(place.lon)], c.lonColumn);
    EXPECT_EQ(angles->column[std::size_t(place.nextLon)], c.nextColumn);
    EXPECT_NEAR(place.wx, c.wx, 1e-12);
    EXPECT_NEAR(place.wy, c.wy, 1e-12);
    PixelJourney journey;
    const Colour nearest = FilteredTexel(texture, 3, *angles, place, TextureFilter::Nearest, &journey);
    EXPECT_EQ(journey.texels[0].column, c.nearestColumn);
    EXPECT_EQ(journey.texels[0].row, c.nearestRow);
    EXPECT_EQ(nearest.red, 10 * c.nearestColumn);
    EXPECT_EQ(nearest.green, 100 * c.nearestRow);
    const Colour blended = FilteredTexel(texture, 3, *angles, place, TextureFilter::Bilinear, &journey);
    EXPECT_EQ(blended.red, std::nearbyint(10 * ((1 - c.wx) * c.lonColumn + c.wx * c.nextColumn)));
}

INSTANTIATE_TEST_SUITE_P(
    InverseMapping, TexelPlaces,
    testing::Values(PlaceCase{"PrimeMeridianOnTheEquator", 1, 0, 0, 0, 1, 0, 1, 0, 0},
                    PlaceCase{"HalfwayGoesToTheEarlierTexel", 1, pi / 4, 0, 0, 1, 0, 1, 0.5, 0},
                    PlaceCase{"PastHalfway", 1, pi / 4 + 1e-9, 0, 1, 1, 0, 1, 0.5 + 1e-9 / (pi / 2), 0},
                    PlaceCase{"WestOfTheDateLineTakesTheLastColumn", 1, 2 * pi - 0.1, 0, 4, 1, 3, 4, 1 - 0.1 / (pi / 2),
                              0},
                    PlaceCase{"TheDateLineItself", 1, 6.283185307179586, 0, 4, 1, 4, 0, 0, 0},
                    PlaceCase{"AcrossTheGapToTheFirstColumn", 0.75, 2 * pi - 0.1, 0, 0, 1, 4, 0, 1 - 0.1 / (pi / 2), 0},
                    PlaceCase{"SouthPoleTakesTheBottomRowAlone", 1, 1, -pi / 2, 1, 2, 0, 1, 2 / pi, 0},
                    PlaceCase{"NorthPoleTakesTheTopRowAlone", 1, 1, pi / 2, 1, 0, 0, 1, 2 / pi, 0},
                    PlaceCase{"NearTheNorthPole", 1, 0, pi / 2 - 0.1, 0, 0, 0, 1, 0, 1 - 0.1 / (pi / 2)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace terrella
