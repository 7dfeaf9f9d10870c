// The inspector's probes and coverage against the picture a plain pass draws.
#include "render/inspection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <tuple>

#include "testsupport/test_picture.h"
#include "view/parameters.h"

namespace terrella {
namespace {

Colour PixelOf(const Picture& picture, ScreenPoint at) {
    const std::uint8_t* p = picture.ScanLine(at.Y) + 3 * at.X;
    return {p[2], p[1], p[0]};
}

// Land, water and black texels in patches, as a world map has them; 2048 x 1024 like the
// shipped map, so that the default view draws under one texel per pixel.
const Picture& MapTexture() {
    static const Picture texture = [] {
        Picture t(2048, 1024);
        for (int y = 0; y < t.Height(); ++y) {
            std::uint8_t* row = t.ScanLine(y);
            for (int x = 0; x < t.Width(); ++x) {
                const std::uint32_t h = (std::uint32_t(x) * 2654435761u) ^ (std::uint32_t(y) * 40503u);
                const bool water = ((x / 64) + (y / 48)) % 3 != 0;
                const std::uint8_t r = std::uint8_t(h >> 24), g = std::uint8_t(h >> 16);
                row[3 * x] = water ? std::uint8_t(std::max(r, g) | 0x80) + 1 : std::uint8_t(h >> 8) & 0x3F;
                row[3 * x + 1] = water ? g & 0x7F : g;
                row[3 * x + 2] = water ? r & 0x7F : r;
                if (h % 97 == 0) row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = 0;
            }
        }
        return t;
    }();
    return texture;
}

const Picture& Background() {
    static const Picture background = Filled(1024, 768, BackgroundPattern);
    return background;
}

TDraw3D Inputs(const ParameterTexts& texts) {
    TDraw3D view;
    view.InitPicture(1024, 768);
    ReadParameters(view, texts);
    return view;
}

struct ViewCase {
    const char* name;
    ParameterTexts texts;
};

ParameterTexts Texts(const char* x1, const char* x2, const char* y1, const char* alfa, const char* beta,
                     const char* d) {
    ParameterTexts t;
    t.X1 = x1, t.X2 = x2, t.Y1 = y1, t.AlfaView = alfa, t.BetaView = beta, t.D = d;
    return t;
}

// The panel defaults; magnified past one texel per pixel; from below and close by; a pole.
const ViewCase kViews[] = {
    {"PanelDefaults", ParameterTexts{}},
    {"Zoomed", Texts("-0.5", "0.5", "-0.375", "10", "25", "100")},
    {"CloseFromBelow", Texts("-3", "1.5", "-2", "222.5", "-35", "3.5")},
    {"OverTheNorthPole", Texts("-2.6", "2.6", "-2", "30", "89", "50")},
};

class EveryView : public testing::TestWithParam<ViewCase> {};

// Counts the visible texels whose pixel lies outside the picture, and hands every texel on.
struct OffPictureCounter : TexelObserver {
    explicit OffPictureCounter(TexelObserver& next) : next(next) {}
    bool WantsShadingSteps(int row, int column, ScreenPoint screen) override {
        return next.WantsShadingSteps(row, column, screen);
    }
    void Visited(const TexelVisit& v) override {
        offPicture += v.visible && (v.screen.X < 0 || v.screen.X >= 1024 || v.screen.Y < 0 || v.screen.Y >= 768);
        next.Visited(v);
    }
    TexelObserver& next;
    std::int64_t offPicture = 0;
};

// The observed pass leaves the picture, counts and state of a plain pass. The probe's list
// is what the pass wrote there: its last colour is the pixel's, its length the pixel's
// coverage count, and a pixel nothing was written to kept the background. The histogram
// counts every pixel once and its weighted sum is the pass's writes: the visible texels
// less those whose pixel lies outside the picture.
TEST_P(EveryView, ProbesAndCoverageAgreeWithThePlainPass) {
    TDraw3D plain = Inputs(GetParam().texts);
    TDraw3D observed = plain;
    RenderHost host;
    RenderCounts plainCounts, counts;
    RenderPass(plain, MapTexture(), 2048, 1024, Background(), host, plainCounts);

    // Pixels anywhere, and pixels the globe changed (written for sure).
    Inspection inspection(1024, 768);
    std::mt19937 random(7);
    for (int probes = 0, changed = 0; probes < 300;) {
        const ScreenPoint pixel{std::uniform_int_distribution<int>(0, 1023)(random),
                                std::uniform_int_distribution<int>(0, 767)(random)};
        const bool globe = PixelOf(plain.ViewPicture, pixel) != PixelOf(Background(), pixel);
        if (globe || probes - changed < 150) {
            inspection.ProbePixel(pixel);
            ++probes;
            changed += globe;
        }
    }
    OffPictureCounter observer(inspection);
    RenderPass(observed, MapTexture(), 2048, 1024, Background(), host, counts, observer);
    EXPECT_TRUE(observed.ViewPicture == plain.ViewPicture);
    EXPECT_EQ(counts.visible, plainCounts.visible);
    EXPECT_EQ(counts.texels, plainCounts.texels);
    EXPECT_EQ(observed.P, plain.P);
    EXPECT_EQ(observed.Light, plain.Light);
    EXPECT_EQ(observed.AlfaLight, plain.AlfaLight);

    int written = 0;
    for (const PixelProbe& probe : inspection.pixels) {
        SCOPED_TRACE(testing::Message() << "pixel " << probe.pixel.X << ", " << probe.pixel.Y);
        EXPECT_EQ(probe.writes.size(), inspection.coverage.Count(probe.pixel));
        const Colour shown = PixelOf(plain.ViewPicture, probe.pixel);
        if (probe.writes.empty()) {
            EXPECT_EQ(shown, PixelOf(Background(), probe.pixel));
            continue;
        }
        ++written;
        EXPECT_EQ(probe.writes.back().colour, shown);
        for (const TexelVisit& w : probe.writes) {
            EXPECT_TRUE(w.written && w.visible && w.normalDot > 0);
            EXPECT_EQ(w.screen, probe.pixel);
            // The shading's values of a texel written to a probed pixel are those of its steps.
            Colour colour = w.texel;
            TVector toCentre, toEye;
            const ShadingSteps steps =
                ShadeExact(w.point, plain.Eye, plain.Light, colour.red, colour.green, colour.blue, toCentre, toEye);
            EXPECT_EQ(colour, w.colour);
            EXPECT_EQ(
                std::tie(steps.cosEye, steps.cosLight, steps.lit, steps.water, steps.intensity),
                std::tie(w.shading.cosEye, w.shading.cosLight, w.shading.lit, w.shading.water, w.shading.intensity));
        }
    }
    EXPECT_GT(written, 20);

    const std::vector<std::int64_t> histogram = inspection.coverage.Histogram();
    EXPECT_EQ(std::accumulate(histogram.begin(), histogram.end(), std::int64_t(0)), 1024 * 768);
    std::int64_t weighted = 0;
    for (std::size_t k = 0; k < histogram.size(); ++k) weighted += std::int64_t(k) * histogram[k];
    EXPECT_EQ(weighted, counts.visible - observer.offPicture);
    ASSERT_GT(histogram.size(), 1u);
    EXPECT_GT(histogram.back(), 0);  // it ends at the largest count
    const Coverage::Statistics s = inspection.coverage.Summary();
    EXPECT_EQ(s.max, histogram.size() - 1);
    EXPECT_EQ(s.written, 1024 * 768 - histogram[0]);
    EXPECT_EQ(s.writes, weighted);
}

INSTANTIATE_TEST_SUITE_P(Inspection, EveryView, testing::ValuesIn(kViews),
                         [](const auto& info) { return std::string(info.param.name); });

// Probed pixels of a magnified view: some are holes, none written, each keeps the background.
TEST(InspectionHoles, AZoomedViewHasHolesAndTheProbeOfAHoleFindsNoneWritten) {
    Inspection inspection(1024, 768);
    for (int y = 300; y < 310; ++y)
        for (int x = 600; x < 610; ++x) inspection.ProbePixel({x, y});
    const InspectedPass pass = InspectPass(Inputs(kViews[1].texts), MapTexture(), 2048, 1024, Background(), inspection);
    EXPECT_GT(inspection.coverage.Summary().holes, 100000);
    int holes = 0;
    for (const PixelProbe& probe : inspection.pixels) {
        if (!inspection.coverage.IsHole(probe.pixel)) continue;
        ++holes;
        EXPECT_TRUE(probe.writes.empty());
        EXPECT_EQ(PixelOf(pass.view.ViewPicture, probe.pixel), PixelOf(Background(), probe.pixel));
    }
    EXPECT_GT(holes, 10);
}

TEST(InspectionHoles, ThePanelDefaultsLeaveNone) {
    Inspection inspection(1024, 768);
    InspectPass(Inputs({}), MapTexture(), 2048, 1024, Background(), inspection);
    EXPECT_EQ(inspection.coverage.Summary().holes, 0);
    EXPECT_GT(inspection.coverage.Summary().written, 100000);
}

// The hole rule on a hand-made coverage: written pixels (marked 'o') around the one tested.
struct HoleCase {
    const char* name;
    const char* rows[3];  // 3 x 3 around the tested pixel, 'o' written
    bool hole;
};

class HoleRule : public testing::TestWithParam<HoleCase> {};

TEST_P(HoleRule, NeedsWritesOnBothSidesInItsRowAndItsColumn) {
    Coverage coverage(3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if (GetParam().rows[y][x] == 'o') {
                TexelVisit visit;
                visit.visible = visit.written = true;
                visit.screen = {x, y};
                coverage.Visited(visit);
            }
    EXPECT_EQ(coverage.IsHole({1, 1}), GetParam().hole);
    EXPECT_EQ(coverage.Summary().holes, GetParam().hole ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Coverage, HoleRule,
                         testing::Values(HoleCase{"Enclosed", {".o.", "o.o", ".o."}, true},
                                         HoleCase{"OnlyInItsRow", {"...", "o.o", "..."}, false},
                                         HoleCase{"OnlyInItsColumn", {".o.", "...", ".o."}, false},
                                         HoleCase{"OpenBelow", {".o.", "o.o", "..."}, false},
                                         HoleCase{"WrittenItself", {".o.", "ooo", ".o."}, false},
                                         HoleCase{"CornersDoNotCount", {"o.o", "...", "o.o"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The reverse probe finds a texel where the pass put it: the last texel written to a pixel
// lands there and shows, the first of several is overwritten by the others, and a texel of
// the far side faces away.
TEST(InspectionTexelProbe, FindsWhereATexelLandsOrThatItFacesAway) {
    const TDraw3D inputs = Inputs({});
    Inspection first(1024, 768);
    for (int y = 398; y < 406; ++y)
        for (int x = 654; x < 662; ++x) first.ProbePixel({x, y});
    InspectPass(inputs, MapTexture(), 2048, 1024, Background(), first);
    const PixelProbe* twice = nullptr;
    for (const PixelProbe& probe : first.pixels)
        if (probe.writes.size() >= 2) twice = &probe;
    ASSERT_NE(twice, nullptr) << "no pixel near the centre written twice";

    Inspection second(1024, 768);
    second.ProbeTexel(twice->writes.back().column, twice->writes.back().row);
    second.ProbeTexel(twice->writes.front().column, twice->writes.front().row);
    // Longitude 180° at the equator: straight behind the globe for the default view.
    second.ProbeTexel((1070 + 1024) % 2048, 512);
    InspectPass(inputs, MapTexture(), 2048, 1024, Background(), second);
    ASSERT_EQ(second.texels[0].visits.size(), 1u);
    EXPECT_EQ(second.texels[0].visits[0].screen, twice->pixel);
    EXPECT_EQ(second.texels[0].overwritten[0], 0);
    ASSERT_EQ(second.texels[1].visits.size(), 1u);
    EXPECT_EQ(second.texels[1].visits[0].screen, twice->pixel);
    EXPECT_EQ(second.texels[1].overwritten[0], int(twice->writes.size()) - 1);
    ASSERT_EQ(second.texels[2].visits.size(), 1u);
    EXPECT_FALSE(second.texels[2].visits[0].visible);
    EXPECT_LT(second.texels[2].visits[0].normalDot, 0);
}

// The texture window's grid puts a longitude and a latitude where the pass took them from:
// each probed texel's own Phi and Theta fall inside that very texel.
TEST(InspectionTexelProbe, TheGridsPlacesAreThoseOfThePass) {
    Inspection inspection(1024, 768);
    // Not column 1069, the row's last texel, at 360°: the meridian of column 1070 again.
    const int columns[] = {0, 1, 1068, 1070, 1071, 1581, 2047}, rows[] = {0, 1, 511, 512, 1022, 1023};
    for (int column : columns)
        for (int row : rows) inspection.ProbeTexel(column, row);
    InspectPass(Inputs({}), MapTexture(), 2048, 1024, Background(), inspection);
    for (const TexelProbe& probe : inspection.texels) {
        ASSERT_FALSE(probe.visits.empty()) << probe.column << "," << probe.row;
        const TexelVisit& visit = probe.visits.front();
        const double column = TextureColumnOf(visit.phi * 180 / M_PI, 2048);
        const double row = TextureRowOf(visit.theta * 180 / M_PI, 1024);
        EXPECT_NEAR(column, probe.column + 0.5, 1e-6) << probe.column << "," << probe.row;
        EXPECT_NEAR(row, probe.row + 0.5, 1e-6) << probe.column << "," << probe.row;
    }
}

// The desktop runs the last pass again from the state it left: the light angles, turned to
// radians by the pass, come back as degrees that give the very same light.
struct LightCase {
    const char* name;
    const char* alfa;
    const char* beta;
};

class PassAgain : public testing::TestWithParam<LightCase> {};

TEST_P(PassAgain, FromTheStateItLeftGivesTheSamePicture) {
    ParameterTexts texts;
    texts.AlfaLight = GetParam().alfa;
    texts.BetaLight = GetParam().beta;
    TDraw3D view = Inputs(texts);
    EXPECT_FALSE(SweepFinished(view));
    Picture texture(300, 150);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 300; ++x) texture.ScanLine(y)[3 * x + (x + y) % 3] = std::uint8_t(x * 7 + y);
    RenderHost host;
    RenderCounts counts;
    RenderPass(view, texture, 300, 150, Background(), host, counts);
    EXPECT_TRUE(SweepFinished(view));

    const TDraw3D inputs = PassInputsOf(view);
    EXPECT_EQ(LightAngleRadians(inputs.AlfaLight), view.AlfaLight);
    EXPECT_EQ(LightAngleRadians(inputs.BetaLight), view.BetaLight);
    Inspection inspection(1024, 768);
    const InspectedPass again = InspectPass(inputs, texture, 300, 150, Background(), inspection);
    EXPECT_EQ(again.error, "");
    EXPECT_EQ(again.view.Light, view.Light);
    EXPECT_TRUE(again.view.ViewPicture == view.ViewPicture);
}

INSTANTIATE_TEST_SUITE_P(Inspection, PassAgain,
                         testing::Values(LightCase{"PanelDefaults", "49", "13"},
                                         LightCase{"NegativeAndFractional", "-123.456", "-89.999"},
                                         LightCase{"Tiny", "1e-300", "0.1"}, LightCase{"ManyTurns", "7200.5", "-1e6"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace terrella
