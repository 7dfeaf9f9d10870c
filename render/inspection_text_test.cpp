// The inspector's words: numbers for the eye rounded, "." in any locale, longitudes as a
// globe is read, and a pixel's inverse journey step by step.
#include "render/inspection_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/comma_locale.h"

namespace terrella {
namespace {

struct ReadableCase {
    const char* name;
    double value;
    const char* text;
};

class ReadableNumbers : public testing::TestWithParam<ReadableCase> {};

TEST_P(ReadableNumbers, KeepSixSignificantDigitsAndAPointInACommaLocale) {
    test::CommaLocale comma;
    ASSERT_TRUE(comma.Active());
    const ReadableCase& c = GetParam();
    EXPECT_EQ(NumberText(c.value, Digits::Readable), c.text);
    EXPECT_EQ(NumberText(float(c.value), Digits::Readable), c.text);
}

INSTANTIATE_TEST_SUITE_P(InspectionText, ReadableNumbers,
                         testing::Values(ReadableCase{"Scale", 146.28571428571428, "146.286"},
                                         ReadableCase{"Negative", -162.13541666666666, "-162.135"},
                                         ReadableCase{"Small", 1.2345678e-5, "1.23457e-05"},
                                         ReadableCase{"Large", 123456789, "1.23457e+08"}, ReadableCase{"Whole", 2, "2"},
                                         ReadableCase{"Zero", 0, "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InspectionText, CoverageFiguresWriteTheMeanWithAPointInACommaLocale) {
    test::CommaLocale comma;
    ASSERT_TRUE(comma.Active());
    Coverage::Statistics figures;
    figures.holes = 3;
    figures.written = 500;
    figures.max = 9;
    figures.mean = 1.23456;
    EXPECT_EQ(CoverageFigureLines(figures),
              (std::vector<std::string>{"holes: 3", "pixels written: 500", "largest count: 9",
                                        "mean count over written pixels: 1.235"}));
}

// Phi runs from 0 to 2π; its longitude from -180 to 180, exactly 360 degrees less past π.
TEST(InspectionText, LongitudesRunFromMinus180To180) {
    EXPECT_EQ(LongitudeDegrees(0), 0);
    const double pi = double(kPi);
    EXPECT_EQ(LongitudeDegrees(pi), Degrees(pi));
    EXPECT_LE(LongitudeDegrees(pi), 180);
    for (const double phi : {std::nextafter(pi, 4.0), 4.0, 2 * pi - 1e-9}) {
        const double longitude = LongitudeDegrees(phi);
        EXPECT_GT(longitude, -180) << phi;
        EXPECT_LE(longitude, 0) << phi;
        EXPECT_EQ(longitude + 360, Degrees(phi)) << phi;
    }
}

// The cells of a texel's row keep every digit unless asked to round, and name why a texel that
// faces away has no more.
TEST(InspectionText, CellsKeepEveryDigitOrRoundAll) {
    TexelVisit w;
    w.row = 511;
    w.column = 1126;
    w.phi = 4;  // 229.18 degrees: west of the x axis
    w.theta = 0.0015347569529190605;
    w.point = {1.9705032577474262, 0.3424347462456854, 0.0030695104683066};
    w.normalDot = 0.8419829891489458;
    w.q = {0.0170710678118654, -0.0125};
    w.screen = {658, 402};
    const std::vector<std::string> away = VisitCells(w);
    ASSERT_EQ(away.size(), 9u);
    EXPECT_EQ(std::strtod(away[2].c_str(), nullptr), LongitudeDegrees(4));
    EXPECT_EQ(away[8], "faces away: not fetched");
    w.visible = w.written = true;
    w.shading.cosEye = -0.99f;
    const std::vector<std::string> all = VisitCells(w), readable = VisitCells(w, Digits::Readable);
    ASSERT_EQ(all.size(), std::size(kInspectorColumns));
    ASSERT_EQ(readable.size(), all.size());
    EXPECT_EQ(all[4], "(1.9705032577474262, 0.3424347462456854, 0.0030695104683066)");
    EXPECT_EQ(readable[4], "(1.9705, 0.342435, 0.00306951)");
    EXPECT_EQ(readable[2], "-130.817");
    EXPECT_EQ(readable[7], all[7]);
    EXPECT_EQ(all[10], "-0.99");
}

// A hand-made journey: every number in its line, each texel named with its weight and colour.
TEST(InspectionText, AJourneyNamesEveryStepAndEachTexelWithItsWeight) {
    PixelJourney j;
    j.pixel = {700, 400};
    j.plane = {0.25, -0.5};
    j.onGlobe = true;
    j.point = {1.5, -1, 0.75};
    j.phi = 3 * double(kPi) / 2;  // 270°: -90 as the inspector reads longitudes
    j.theta = double(kPi) / 6;
    j.wx = 0.25;
    j.wy = 0.5;
    j.texelCount = 2;
    j.texels[0] = {10, 20, 0.75, {1, 2, 3}};
    j.texels[1] = {10, 21, 0.25, {4, 5, 6}};
    j.texel = {2, 3, 4};
    j.colour = {9, 8, 7};
    const std::vector<JourneyLine> lines = JourneyLines(j);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"pixel", "(700, 400)"},
        {"picture-plane point of its centre", "(0.25, -0.5)"},
        {"sphere point P, on the eye's side", "(1.5, -1, 0.75)"},
        {"longitude °", "-90"},
        {"latitude °", NumberText(Degrees(double(kPi) / 6))},
        {"weights along longitude, latitude", "0.25, 0.5"},
        {"texel row 10, column 20", "weight 0.75: 1, 2, 3"},
        {"texel row 10, column 21", "weight 0.25: 4, 5, 6"},
        {"blended texel colour", "2, 3, 4"},
        {"colour, shaded", "9, 8, 7"},
    };
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        EXPECT_EQ(lines[k].step, expected[k].first) << k;
        EXPECT_EQ(lines[k].value, expected[k].second) << k;
    }
    // Off the globe: the pixel, its point and the background's colour, nothing more.
    j.onGlobe = false;
    const std::vector<JourneyLine> off = JourneyLines(j);
    ASSERT_EQ(off.size(), 3u);
    EXPECT_EQ(off[2].value, "9, 8, 7");
}

}  // namespace
}  // namespace terrella
