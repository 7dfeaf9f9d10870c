/*
 * Checks the view set-up against worked numbers, against a closed form over a grid of angles, at
 * the quadrant edges, and with angles that must fail. Views are mainly built through ViewFrom, and
 * their Normal, axis images and Eye are then compared. The last suite goes on from the axis images
 * to projected points and to pixels, so it depends on the picture size and the window as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "numeric/error.h"
#include "view/projection.h"

namespace terrella {
namespace {

constexpr double kSix = 5e-7;  // the worked values are given to six decimals

void ExpectNear(TVector actual, TVector expected, double tolerance = kSix) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectNear(TPoint2D actual, TPoint2D expected, double tolerance = kSix) {
    EXPECT_NEAR(actual.X, expected.X, tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, tolerance);
}

// SetView writes the eye through its first argument, so passing the view's own Eye keeps eye,
// direction and axis images together. An angle that SetView refuses raises Error out of this
// helper.
TDraw3D ViewFrom(double alfa, double beta, double d = 100) {
    TDraw3D view;
    view.SetView(view.Eye, alfa, beta, d);
    return view;
}

struct ViewCase {
    const char* name;
    double alfa;
    TVector normal;
    TPoint2D axisX, axisY;
    TVector eye;
};

class WorkedViews : public testing::TestWithParam<ViewCase> {};

TEST_P(WorkedViews, BetaTwentyFiveDistanceHundred) {
    const auto& c = GetParam();
    const TDraw3D view = ViewFrom(c.alfa, 25);
    ExpectNear(view.Normal, c.normal);
    ExpectNear(view.AxisX, c.axisX);
    ExpectNear(view.AxisY, c.axisY);
    EXPECT_EQ(view.AxisZ.X, 0);
    EXPECT_NEAR(view.AxisZ.Y, 0.906308, kSix);
    ExpectNear(view.Eye, c.eye, 5e-7);
}

// The angles reduce differently: 10 stays, 100 becomes 10 after one turn, 200 becomes 20 after
// two, and 300 stops at 120, where the cosine is negative. The first two cases show a quarter
// turn: the normal's (x, y) becomes (−y, x), and the new AxisY is the old AxisX.
INSTANTIATE_TEST_SUITE_P(Projection, WorkedViews,
                         testing::Values(ViewCase{"PanelDefault",
                                                  10,
                                                  {0.892539, 0.157379, 0.422618},
                                                  {-0.173648, -0.416198},
                                                  {0.984808, -0.073387},
                                                  {89.253894, 15.737870, 42.261826}},
                                         ViewCase{"OneQuarterTurn",
                                                  100,
                                                  {-0.157379, 0.892539, 0.422618},
                                                  {-0.984808, 0.073387},
                                                  {-0.173648, -0.416198},
                                                  {-15.737870, 89.253894, 42.261826}},
                                         ViewCase{"TwoQuarterTurns",
                                                  200,
                                                  {-0.851651, -0.309976, 0.422618},
                                                  {0.342020, 0.397131},
                                                  {-0.939693, 0.144544},
                                                  {-85.165074, -30.997552, 42.261826}},
                                         ViewCase{"TwoSignChanges",
                                                  300,
                                                  {0.453154, -0.784886, 0.422618},
                                                  {0.866025, -0.211309},
                                                  {0.500000, 0.365998},
                                                  {45.315389, -78.488557, 42.261826}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both angles reduce to 10, so both passes use the view at 10. The intercepts are reciprocals of
// the normal: 1 / 0.892539 = 1.120399. c3 and c4 equal the lengths of the axis images, and c1 and
// c2 their Y parts over those lengths, so c1 · c3 = −0.416198 is AxisX.Y.
TEST(SetView, IntermediateValuesOfTheFirstQuadrant) {
    for (double alfa : {10.0, 100.0}) {
        const ReducedAngle reduced = ReduceAlfa(alfa);
        EXPECT_EQ(reduced.degrees, 10);
        const TDraw3D view = ViewFrom(10, 25);
        const QuadrantCosines c = CosinesFor(view.Normal);
        EXPECT_NEAR(c.ix.x, 1.120399, kSix);
        EXPECT_NEAR(c.iy.y, 6.354100, kSix);
        EXPECT_NEAR(c.iz.z, 2.366202, kSix);
        EXPECT_NEAR(c.c1, -0.922894, kSix);
        EXPECT_NEAR(c.c2, -0.074313, kSix);
        EXPECT_NEAR(c.c3, 0.450970, kSix);
        EXPECT_NEAR(c.c4, 0.987538, kSix);
    }
}

// A turn comes off only above 90, so 90 stays and 180 stops at 90. 300 goes to 210 and then 120
// and stops there, so a reduced angle can still exceed 90.
TEST(SetView, ReductionMakesAtMostTwoStrictSubtractions) {
    EXPECT_EQ(ReduceAlfa(90).turns, 0);
    EXPECT_EQ(ReduceAlfa(180).degrees, 90);
    EXPECT_EQ(ReduceAlfa(180).turns, 1);
    EXPECT_EQ(ReduceAlfa(300).degrees, 120);
    EXPECT_EQ(ReduceAlfa(300).turns, 2);
}

TEST(SetView, SteepViewTurnsTheZAxisDown) {
    const TDraw3D view = ViewFrom(30, 120);
    ExpectNear(view.AxisX, {-0.5, -0.75});
    ExpectNear(view.AxisY, {0.866025, -0.433013});
    ExpectNear(view.AxisZ, {0, -0.5});
}

TEST(SetView, StraightDownFromAbove) {
    const TDraw3D view = ViewFrom(10, 90);
    // The cosine of 90° in doubles is about 6e-17, not zero, hence a bound instead of equality.
    EXPECT_LT(std::fabs(view.AxisZ.Y), 1e-15);
    const double a = 10 * M_PI / 180;
    ExpectNear(view.AxisX, {-std::sin(a), -std::cos(a)}, 1e-9);
    ExpectNear(view.AxisY, {std::cos(a), -std::sin(a)}, 1e-9);
}

// Within (0, 360] and above the horizon, the steps give the orthogonal projection along
// Normal: right = (−sin α, cos α, 0), up = (−cos α sin β, −sin α sin β, cos β).
TEST(SetView, AgreesWithTheClosedFormEverywhere) {
    // Steps of 7.25 from 0.5 miss 0 and the multiples of 90, and the betas leave out 0, which
    // raises an error. The quadrant edges have their own test below.
    for (double alfa = 0.5; alfa <= 360; alfa += 7.25) {
        for (double beta : {-89.0, -40.0, -1.0, 1.0, 25.0, 60.0, 89.0, 120.0, 179.0}) {
            const TDraw3D view = ViewFrom(alfa, beta);
            const double a = alfa * M_PI / 180, b = beta * M_PI / 180;
            SCOPED_TRACE(testing::Message() << "alfa " << alfa << " beta " << beta);
            ExpectNear(view.AxisX, {-std::sin(a), -std::cos(a) * std::sin(b)}, 1e-9);
            ExpectNear(view.AxisY, {std::cos(a), -std::sin(a) * std::sin(b)}, 1e-9);
            ExpectNear(view.Normal, {std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b)}, 1e-12);
        }
    }
}

TEST(SetView, AnglesAtTheQuadrantEdgesComplete) {
    // Only completion is checked. 90, 180 and 270 reduce to 90, and 360 to 180, where the cosine
    // or sine in doubles is around 1e-16 instead of 0, so its reciprocal is huge but finite.
    for (double alfa : {90.0, 180.0, 270.0, 360.0})
        for (double beta = 0.5; beta < 180; beta += 0.5) EXPECT_NO_THROW(ViewFrom(alfa, beta)) << alfa << " " << beta;
}

TEST(SetView, HorizontalAngleIsTakenByWholeTurns) {
    // 720 has to count as 360 and not as 0, because a zero angle raises an error. The comparisons
    // are exact, without a tolerance.
    const TDraw3D turned = ViewFrom(720, 25);
    const TDraw3D full = ViewFrom(360, 25);
    EXPECT_EQ(turned.AxisX, full.AxisX);
    EXPECT_EQ(turned.AxisY, full.AxisY);
    EXPECT_EQ(turned.Normal, full.Normal);
    const TDraw3D negative = ViewFrom(-90, 25);
    const TDraw3D positive = ViewFrom(270, 25);
    EXPECT_EQ(negative.AxisX, positive.AxisX);
    EXPECT_EQ(negative.Eye, positive.Eye);
}

TEST(SetView, ZeroAngleFailsAndKeepsTheAxisImages) {
    for (auto [alfa, beta] : {std::pair{0.0, 25.0}, std::pair{10.0, 0.0}}) {
        TDraw3D view = ViewFrom(200, 40);
        const TDraw3D before = view;
        try {
            view.SetView(view.Eye, alfa, beta, 50);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Floating point division by zero");
        }
        EXPECT_EQ(view.AxisX, before.AxisX);
        EXPECT_EQ(view.AxisY, before.AxisY);
        EXPECT_EQ(view.AxisZ, before.AxisZ);
        // Eye and Normal are already set when the division fails, so a caller that catches the
        // error holds the new direction beside the old axis images.
        EXPECT_NE(view.Eye, before.Eye);
        EXPECT_NE(view.Normal, before.Normal);
    }
}

// The eye is the direction times the distance, so a negative distance puts it on the opposite
// side: −1e6 · 0.892539 is about −892539.
TEST(SetView, DistanceMovesOnlyTheEye) {
    const TDraw3D near = ViewFrom(10, 25, 3);
    const TDraw3D far = ViewFrom(10, 25, -1e6);
    EXPECT_EQ(near.Normal, far.Normal);
    EXPECT_EQ(near.AxisX, far.AxisX);
    EXPECT_EQ(near.AxisY, far.AxisY);
    EXPECT_EQ(near.AxisZ, far.AxisZ);
    ExpectNear(far.Eye, {-892538.9, -157378.7, -422618.3}, 0.1);
}

struct ProjectCase {
    const char* name;
    TVector point;
    TPoint2D projected;
    int column, row;
};

class DefaultProjection : public testing::TestWithParam<ProjectCase> {};

TEST_P(DefaultProjection, ProjectsToThePictureAndThePixel) {
    TDraw3D view;
    view.InitPicture(1024, 768);
    // The window is 7 wide and 5.25 high over 1024 × 768 pixels, with rows counted from the top.
    // The origin falls at 4.5 / 7 · 1024 = 658.3, column 658, and at 2.75 / 5.25 · 768 = 402.3,
    // row 402.
    view.SetWindow(-4.5, 2.5, -2.5, 2.75);
    view.SetView(view.Eye, 10, 25, 100);
    const auto& c = GetParam();
    TPoint2D q;
    view.Project(c.point, q);
    ExpectNear(q, c.projected);
    EXPECT_EQ(view.ScreenX(q.X), c.column);
    EXPECT_EQ(view.ScreenY(q.Y), c.row);
}

// A point 2 units along an axis has twice that axis image. For the y axis the row works out at
// 423.76 and is expected as 424, the nearest row, not cut off.
INSTANTIATE_TEST_SUITE_P(Projection, DefaultProjection,
                         testing::Values(ProjectCase{"NorthPole", {0, 0, 2}, {0, 1.812616}, 658, 137},
                                         ProjectCase{"XAxis", {2, 0, 0}, {-0.347296, -0.832395}, 607, 524},
                                         ProjectCase{"YAxis", {0, 2, 0}, {1.969616, -0.146774}, 946, 424},
                                         ProjectCase{"Centre", {0, 0, 0}, {0, 0}, 658, 402}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace terrella
