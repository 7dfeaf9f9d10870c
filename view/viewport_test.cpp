/*
 * Checks the mapping from the picture plane to view pixels, the upper world limit derived for
 * square pixels, and the static vector helpers. Most mapping tests take one prepared view, whose
 * picture size must be set before its window because the four-argument SetWindow divides that size
 * by the window's extents. Parameterized tables hold the worked cases, and failures are compared
 * by the text of the Error raised.
 */
#include <gtest/gtest.h>

#include <string>

#include "numeric/error.h"
#include "view/draw3d.h"

namespace terrella {
namespace {

// The panel's default world window on the 1024 x 768 view.
TDraw3D DefaultWindow() {
    TDraw3D view;
    view.InitPicture(1024, 768);
    view.SetWindow(-4.5, 2.5, -2.5, DeriveY2(-4.5, 2.5, -2.5, 1024, 768));
    return view;
}

// Returning a text when nothing is raised lets one EXPECT_EQ check both that the action failed and
// why. An exception of another type passes through and fails the test.
std::string MessageOf(auto&& action) {
    try {
        action();
    } catch (const Error& e) {
        return e.what();
    }
    return "no error";
}

TEST(SetWindow, DefaultWindowHasSquarePixels) {
    const TDraw3D view = DefaultWindow();
    // The window is 7 wide and 5.25 high, so 1024 / 7 and 768 / 5.25 are the same scale, about
    // 146.29. The origin then falls at 4.5 and 2.75 times that scale.
    EXPECT_DOUBLE_EQ(view.SX, 1024.0 / 7);
    EXPECT_EQ(view.SX, view.SY);
    EXPECT_NEAR(view.OX, 658.285714, 1e-6);
    EXPECT_NEAR(view.OY, 402.285714, 1e-6);
}

struct MappingCase {
    // Becomes part of the test's name, so it must be unique in its table and hold only letters and
    // digits.
    const char* name;
    double x, y;
    int column, row;
};

class DefaultWindowMapping : public testing::TestWithParam<MappingCase> {};

TEST_P(DefaultWindowMapping, MapsPicturePlaneToPixel) {
    const TDraw3D view = DefaultWindow();
    const auto& c = GetParam();
    EXPECT_EQ(view.ScreenX(c.x), c.column);
    EXPECT_EQ(view.ScreenY(c.y), c.row);
}

// Rows grow downwards: TopRim gives 402.29 - 2 * 146.29 = 109.71, rounded to 110. The far corner
// maps to 1024, 768, one past the last pixel, so results are not clamped to the picture.
INSTANTIATE_TEST_SUITE_P(Viewport, DefaultWindowMapping,
                         testing::Values(MappingCase{"Origin", 0, 0, 658, 402}, MappingCase{"RightRim", 2, 0, 951, 402},
                                         MappingCase{"LeftRim", -2, 0, 366, 402}, MappingCase{"TopRim", 0, 2, 658, 110},
                                         MappingCase{"BottomRim", 0, -2, 658, 695},
                                         MappingCase{"TopLeftCorner", -4.5, 2.75, 0, 0},
                                         MappingCase{"BottomRightCorner", 2.5, -2.5, 1024, 768}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenX, TiesGoToTheEvenNeighbour) {
    TDraw3D view;
    view.SX = 1;
    view.OX = 0;
    view.OY = 0;
    view.SY = 1;
    EXPECT_EQ(view.ScreenX(2.5), 2);
    EXPECT_EQ(view.ScreenX(3.5), 4);
    EXPECT_EQ(view.ScreenX(-2.5), -2);
    // The row is OY - y * SY = 2.5 before rounding, hence 2.
    EXPECT_EQ(view.ScreenY(-2.5), 2);
}

TEST(ScreenX, BeyondThe32BitRangeIsAnInvalidOperation) {
    TDraw3D view;
    view.SX = 1;
    view.SY = 1;
    EXPECT_EQ(view.ScreenX(2147483647.0), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so negating it would not
    // give an int constant.
    EXPECT_EQ(view.ScreenX(-2147483648.0), -2147483647 - 1);
    EXPECT_EQ(MessageOf([&] { view.ScreenX(2147483648.0); }), "Invalid floating point operation");
    EXPECT_EQ(MessageOf([&] { view.ScreenY(3e9); }), "Invalid floating point operation");
    EXPECT_EQ(MessageOf([&] { view.ScreenX(1e300); }), "Invalid floating point operation");
}

TEST(SetWindow, EqualLimitsKeepTheFieldsOfTheStepsBefore) {
    TDraw3D view = DefaultWindow();
    const TDraw3D before = view;
    // The X extent is divided by first, so the failure comes before anything is stored.
    EXPECT_EQ(MessageOf([&] { view.SetWindow(1, 1, 0, 0); }), "Floating point division by zero");
    EXPECT_EQ(view.SX, before.SX);
    EXPECT_EQ(view.SY, before.SY);
    EXPECT_EQ(view.OX, before.OX);
    EXPECT_EQ(view.OY, before.OY);

    // Equal Y limits fail in the second step: SX already holds its new value.
    EXPECT_EQ(MessageOf([&] { view.SetWindow(0, 2, 1, 1); }), "Floating point division by zero");
    EXPECT_EQ(view.SX, 512);
    EXPECT_EQ(view.SY, before.SY);
    EXPECT_EQ(view.OX, before.OX);
}

TEST(SetWindow, ReversedLimitsMirrorThePicture) {
    TDraw3D view;
    view.InitPicture(1024, 768);
    view.SetWindow(2, -2, 1.5, -1.5);
    EXPECT_LT(view.SX, 0);
    EXPECT_LT(view.SY, 0);
    // SX is 1024 / -4 = -256 and OX is -2 * -256 = 512, so x = 2 lands at 512 - 512 = 0.
    EXPECT_EQ(view.ScreenX(2), 0);
    EXPECT_EQ(view.ScreenX(-2), 1024);
    EXPECT_EQ(view.ScreenY(-1.5), 0);
}

struct Y2Case {
    const char* name;
    double x1, x2, y1, y2;
};

class DerivedY2 : public testing::TestWithParam<Y2Case> {};

TEST_P(DerivedY2, KeepsThePictureProportions) {
    const auto& c = GetParam();
    EXPECT_EQ(DeriveY2(c.x1, c.x2, c.y1, 1024, 768), c.y2);
}

// Shifted gives 10 * 768 / 1024 - 10 = -2.5. Equal X limits raise nothing here, since the divisor
// is the picture's width, and y2 equals y1.
INSTANTIATE_TEST_SUITE_P(Panel, DerivedY2,
                         testing::Values(Y2Case{"Defaults", -4.5, 2.5, -2.5, 2.75}, Y2Case{"Centred", -2, 2, -1.5, 1.5},
                                         Y2Case{"Shifted", 0, 10, -10, -2.5}, Y2Case{"EqualXLimits", 1, 1, -3, -3},
                                         Y2Case{"Mirrored", 2, -2, 0, -3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VectorHelpers, WorkedValues) {
    TVector r;
    // The difference is the second argument minus the first.
    TDraw3D::VecDiff({1, 2, 3}, {4, 6, 8}, r);
    EXPECT_EQ(r, (TVector{3, 4, 5}));
    EXPECT_EQ(TDraw3D::Dot({1, 2, 3}, {4, 5, 6}), 32);
    EXPECT_EQ(TDraw3D::VecLength({3, 4, 12}), 13);
}

TEST(VectorHelpers, OutputMayBeAnInput) {
    TVector a{1, 2, 3};
    TDraw3D::VecDiff(a, {4, 6, 8}, a);
    EXPECT_EQ(a, (TVector{3, 4, 5}));
}

struct CosCase {
    const char* name;
    TVector a, b;
    double cosine;
};

class CosAngleCases : public testing::TestWithParam<CosCase> {};

TEST_P(CosAngleCases, GivesTheCosineOrZeroForAShortVector) {
    const auto& c = GetParam();
    EXPECT_DOUBLE_EQ(TDraw3D::CosAngle(c.a, c.b), c.cosine);
}

// A vector of length 1e-26 gives 0 even where the directions are parallel, as in ShortFirst, while
// one of exactly 1e-25 still gives its true cosine.
INSTANTIATE_TEST_SUITE_P(Vectors, CosAngleCases,
                         testing::Values(CosCase{"RightAngle", {1, 0, 0}, {0, 1, 0}, 0},
                                         CosCase{"Opposite", {2, 0, 0}, {-5, 0, 0}, -1},
                                         CosCase{"FortyFive", {1, 1, 0}, {1, 0, 0}, 0.70710678118654752},
                                         CosCase{"ZeroFirst", {0, 0, 0}, {1, 0, 0}, 0},
                                         CosCase{"ZeroSecond", {1, 0, 0}, {0, 0, 0}, 0},
                                         CosCase{"ShortFirst", {1e-26, 0, 0}, {1, 0, 0}, 0},
                                         CosCase{"ShortSecond", {-1, 0, 0}, {0, 1e-26, 0}, 0},
                                         CosCase{"TinyButLongEnough", {1e-24, 0, 0}, {-1e-24, 0, 0}, -1},
                                         CosCase{"ExactlyTheThreshold", {1e-25, 0, 0}, {0, 0, 1e-25}, 0},
                                         CosCase{"ThresholdIsStrict", {1e-25, 0, 0}, {-1e-25, 0, 0}, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace terrella
