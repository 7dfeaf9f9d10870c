/*
 * Holds the gestures to what a viewer would see. Field texts go through a gesture, RenderedView
 * turns the texts before and after into views, and PlaceOf projects one and the same globe point
 * in both, so pixels moved can be compared with pixels dragged. Other checks read the texts
 * themselves: two decimals at most, angles within their ranges, no vertical view angle of 0.
 * Tables carry the single cases, and plain loops sweep long drags and runs of wheel notches.
 */
#include "view/gestures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "numeric/number_text.h"

namespace terrella {
namespace {

constexpr int kWidth = 1024, kHeight = 768;

double Number(const std::string& text) { return TextToNumber(text).value; }

// The view a render sets up from the texts (without a picture of its own).
TDraw3D RenderedView(const ParameterTexts& texts) {
    TDraw3D view;
    const double x1 = Number(texts.X1), x2 = Number(texts.X2), y1 = Number(texts.Y1);
    // Y2 is derived, not read from a field: limits -4.5, 2.5 and -2.5 give 7 * 768 / 1024 - 2.5 =
    // 2.75.
    view.SetWindow(x1, x2, y1, DeriveY2(x1, x2, y1, kWidth, kHeight), kWidth, kHeight);
    // SetView writes the eye position into its first argument, here the view's own Eye. It cannot
    // take a vertical angle of 0, so texts holding one must not reach this call.
    view.SetView(view.Eye, Number(texts.AlfaView), Number(texts.BetaView), Number(texts.D));
    return view;
}

struct Place {
    double column, row;
};

// Column and row are left unrounded, so the tests can measure shifts far smaller than a pixel.
Place PlaceOf(const TDraw3D& view, TVector p) {
    TPoint2D q;
    view.Project(p, q);
    return {double(view.Column(q.X)), double(view.Row(q.Y))};
}

// Longitude runs from the x axis towards y, latitude from the equator's plane towards z. With
// length 2, the globe's radius in the gestures, the result is a point on the surface.
TVector Direction(double alfaDegrees, double betaDegrees, double length) {
    const double a = alfaDegrees * M_PI / 180, b = betaDegrees * M_PI / 180;
    return {length * std::cos(a) * std::cos(b), length * std::sin(a) * std::cos(b), length * std::sin(b)};
}

// Two decimals at most, as the fields show them.
bool OnTheGrid(const std::string& text) { return GestureFieldText(Number(text)) == text; }

struct TextCase {
    const char* name;
    double value;
    const char* text;
};

class FieldText : public testing::TestWithParam<TextCase> {};

TEST_P(FieldText, HasAtMostTwoDecimalsAndNoTrailingZeros) {
    EXPECT_EQ(GestureFieldText(GetParam().value), GetParam().text);
}

// 0.125 is exact in binary, so it is a true tie and shows which way ties go. -0.001 rounds to a
// zero with a minus sign, which the text must lose.
INSTANTIATE_TEST_SUITE_P(Gestures, FieldText,
                         testing::Values(TextCase{"Whole", 10, "10"}, TextCase{"Half", 12.5, "12.5"},
                                         TextCase{"Hundredths", 0.07, "0.07"}, TextCase{"Negative", -3, "-3"},
                                         TextCase{"RoundsHalfAway", 0.125, "0.13"},
                                         TextCase{"RoundsUpToWhole", 359.999, "360"},
                                         TextCase{"NoNegativeZero", -0.001, "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DragCase {
    const char* name;
    ParameterTexts texts;
    // Pixels; down is positive, as the picture's rows count.
    double right, down;
};

// The default limits make a window 7 units wide, about 146 pixels per unit. Light and distance
// stay as ParameterTexts sets them.
ParameterTexts Texts(const char* alfa, const char* beta, const char* x1 = "-4.5", const char* x2 = "2.5",
                     const char* y1 = "-2.5") {
    ParameterTexts texts;
    texts.AlfaView = alfa;
    texts.BetaView = beta;
    texts.X1 = x1;
    texts.X2 = x2;
    texts.Y1 = y1;
    return texts;
}

// MirroredRight swaps the X limits, so SX is negative and the angle must change with the opposite
// sign for the globe to follow. The derived Y2 is then -7 * 768 / 1024 - 2.5 = -7.75, below Y1.
// The UpsideDown cases look from beyond a pole, where the far half of the equator shows.
const DragCase kDrags[] = {
    {"Right", Texts("10", "25"), 9, 0},
    {"Left", Texts("10", "25"), -9, 0},
    {"Down", Texts("10", "25"), 0, 9},
    {"Up", Texts("10", "25"), 0, -9},
    {"UpsideDownRight", Texts("30", "150"), 9, 0},
    {"UpsideDownUp", Texts("30", "150"), 0, -9},
    {"ZoomedInRight", Texts("200", "60", "-1", "1", "0"), 9, 0},
    {"MirroredRight", Texts("10", "25", "2.5", "-4.5"), 9, 0},
    {"MirroredDown", Texts("10", "25", "-4.5", "2.5", "2.5"), 0, 9},
    {"SouthernRight", Texts("10", "-25"), 9, 0},
    {"SouthernUp", Texts("10", "-25"), 0, -9},
    {"SouthernDown", Texts("250", "-60"), 0, 9},
    {"NearTheSouthPoleLeft", Texts("120", "-80"), -9, 0},
};

class Drag : public testing::TestWithParam<DragCase> {};

// The globe's equator (across) and its front (up and down) follow the pointer: a small drag
// moves the visible point by as many pixels, to the fields' two decimals.
TEST_P(Drag, TheGlobeFollowsThePointer) {
    const DragCase& c = GetParam();
    const ParameterTexts after = TurnView(c.texts, c.right, c.down, kWidth, kHeight);
    EXPECT_TRUE(OnTheGrid(after.AlfaView) && OnTheGrid(after.BetaView)) << after.AlfaView << " " << after.BetaView;
    const double alfa = Number(c.texts.AlfaView), beta = Number(c.texts.BetaView);
    // A texel on the equator that faces the eye: the near one, or the far one from beyond a pole.
    const TVector equator = Direction(std::cos(beta * M_PI / 180) > 0 ? alfa : alfa + 180, 0, 2);
    const TVector front = Direction(alfa, beta, 2);
    const TDraw3D was = RenderedView(c.texts), is = RenderedView(after);
    // Makes sure the chosen equator point is on the side facing the eye; a hidden one would move
    // against the pointer. With a vertical angle of 25 the product is about 2 · cos 25° = 1.81.
    ASSERT_GT(TDraw3D::Dot(was.Normal, equator), 0);
    // One hundredth of a degree moves a point by at most 2 · SX · π / 18000 pixels.
    const double grid = 2 * std::fabs(was.SX) * M_PI / 18000, curve = 0.02;
    // In the 7-unit window grid is about 0.05 pixel. The nine pixels turn the globe by 9 / (2 ·
    // 146) radians, about 1.76 degrees, so 10 becomes 8.24.
    EXPECT_NEAR(PlaceOf(is, equator).column - PlaceOf(was, equator).column, c.right, grid + curve);
    // A drag to the side also shifts the front point's row a little, because the point leaves the
    // middle along its parallel: about 0.05 pixel for nine pixels at 25 degrees. The tolerance has
    // to hold that as well.
    EXPECT_NEAR(PlaceOf(is, front).row - PlaceOf(was, front).row, c.down, grid + curve);
}

INSTANTIATE_TEST_SUITE_P(Gestures, Drag, testing::ValuesIn(kDrags),
                         [](const auto& info) { return std::string(info.param.name); });

// The lit point (where the light falls straight down) follows the pointer as the globe
// does: across where it lies on the equator, up and down where it faces the eye.
TEST(LightDrag, TheLitPointFollowsThePointer) {
    struct Move {
        const char* alfaLight;
        const char* betaLight;
        double right, down;
    };
    // The sideways moves start with the light on the equator, because there a change of the
    // horizontal angle carries the lit point the full distance; at a higher latitude its circle is
    // smaller.
    for (const Move& m :
         {Move{"10", "0", 9, 0}, Move{"10", "0", -9, 0}, Move{"10", "25", 0, 9}, Move{"10", "25", 0, -9}}) {
        ParameterTexts texts;
        texts.AlfaLight = m.alfaLight;
        texts.BetaLight = m.betaLight;
        // One view serves both places, since moving the light must leave the view angles and the
        // window alone. The last two expectations check one field of each.
        const TDraw3D view = RenderedView(texts);
        const ParameterTexts after = MoveLight(texts, m.right, m.down, kWidth, kHeight);
        EXPECT_TRUE(OnTheGrid(after.AlfaLight) && OnTheGrid(after.BetaLight));
        const Place was = PlaceOf(view, Direction(Number(m.alfaLight), Number(m.betaLight), 2));
        const Place is = PlaceOf(view, Direction(Number(after.AlfaLight), Number(after.BetaLight), 2));
        EXPECT_NEAR(is.column - was.column, m.right, 0.08) << m.right << "," << m.down;
        EXPECT_NEAR(is.row - was.row, m.down, 0.08) << m.right << "," << m.down;
        EXPECT_EQ(after.AlfaView, texts.AlfaView);
        EXPECT_EQ(after.X1, texts.X1);
    }
}

struct StepCase {
    const char* name;
    bool light;
    const char* alfa;
    const char* beta;
    // Key steps of five degrees here, not pixels.
    int right, down;
    const char* alfaAfter;
    const char* betaAfter;
};

class KeyStep : public testing::TestWithParam<StepCase> {};

// The results are compared as texts, so a trailing zero or a "-0" would fail even where the number
// is right.
TEST_P(KeyStep, StepsFiveDegreesWithinTheAnglesRanges) {
    const StepCase& c = GetParam();
    ParameterTexts texts;
    (c.light ? texts.AlfaLight : texts.AlfaView) = c.alfa;
    (c.light ? texts.BetaLight : texts.BetaView) = c.beta;
    const ParameterTexts after = c.light ? StepLight(texts, c.right, c.down) : StepView(texts, c.right, c.down);
    EXPECT_EQ(c.light ? after.AlfaLight : after.AlfaView, c.alfaAfter);
    EXPECT_EQ(c.light ? after.BetaLight : after.BetaView, c.betaAfter);
}

// From the front a step right lowers the horizontal angle: 3 - 5 = -2 wraps to 358. Landing on 0
// gives 360 for the view but 0 for the light. Going down from 3 to -2 passes the equator freely,
// while 5 - 5 = 0 is replaced by -0.01, the side the move was heading for. From 92, one step up
// asks for 87 and is held at 90.01.
INSTANTIATE_TEST_SUITE_P(
    Gestures, KeyStep,
    testing::Values(StepCase{"ViewRight", false, "10", "25", 1, 0, "5", "25"},
                    StepCase{"ViewDown", false, "10", "25", 0, 1, "10", "30"},
                    StepCase{"ViewPastZero", false, "3", "25", 1, 0, "358", "25"},
                    StepCase{"ViewOntoZeroGivesTheSameMeridian360", false, "5", "25", 1, 0, "360", "25"},
                    StepCase{"ViewPast360", false, "358.5", "25", -1, 0, "3.5", "25"},
                    StepCase{"ViewTypedBeyondATurn", false, "-30.25", "25", 0, 0, "329.75", "25"},
                    StepCase{"ViewUpsideDownTurnsTheOtherWay", false, "10", "150", 1, 0, "15", "150"},
                    StepCase{"ViewCrossesTheEquator", false, "10", "3", 0, -1, "10", "-2"},
                    StepCase{"ViewStepsOverTheEquatorSouthwards", false, "10", "5", 0, -1, "10", "-0.01"},
                    StepCase{"ViewStepsOverTheEquatorNorthwards", false, "10", "-5", 0, 1, "10", "0.01"},
                    StepCase{"ViewOffATypedEquator", false, "10", "0", 1, 0, "5", "0.01"},
                    StepCase{"ViewStopsShortOfTheNorthPole", false, "10", "87", 0, 1, "10", "89.99"},
                    StepCase{"ViewStopsShortOfTheSouthPole", false, "10", "-87", 0, -1, "10", "-89.99"},
                    StepCase{"ViewSouthernRight", false, "10", "-40", 1, 0, "5", "-40"},
                    StepCase{"ViewStopsBeforeTheFarSide", false, "10", "178", 0, 1, "10", "179.99"},
                    StepCase{"ViewBeyondThePoleStaysThere", false, "10", "92", 0, -1, "10", "90.01"},
                    StepCase{"LightRight", true, "49", "13", 1, 0, "54", "13"},
                    StepCase{"LightUp", true, "49", "13", 0, -1, "49", "18"},
                    StepCase{"LightPast360", true, "357", "13", 1, 0, "2", "13"},
                    StepCase{"LightOntoZero", true, "5", "13", -1, 0, "0", "13"},
                    StepCase{"LightStopsAtThePole", true, "49", "88", 0, -1, "49", "90"},
                    StepCase{"LightStopsAtTheSouthPole", true, "49", "-87.5", 0, 1, "49", "-90"}),
    [](const auto& info) { return std::string(info.param.name); });

// However far the hand goes, the view set-up takes what it produced: a drag through the
// horizontal angle 0 lands on 360, the same meridian, never on 0.
TEST(ViewDrag, EveryTurnCanBeSetUp) {
    const ParameterTexts texts = Texts("10", "25");
    const TDraw3D start = RenderedView(texts);
    // A point of the equator moves 2 · SX pixels per radian, so ten degrees take about 51 pixels.
    const double ontoZero = 10 * 2 * start.SX * M_PI / 180;  // exactly back to 0 degrees
    // The neighbouring doubles leave an angle a hair to either side of 0. Both must round to 0
    // hundredths and come out as 360, like the exact value.
    for (double right : {ontoZero, std::nextafter(ontoZero, 0.0), std::nextafter(ontoZero, 1e9)}) {
        const ParameterTexts after = TurnView(texts, right, 0, kWidth, kHeight);
        EXPECT_EQ(after.AlfaView, "360");
        EXPECT_NO_THROW(RenderedView(after));
    }
    // Exactly onto the equator, which the set-up cannot take: stepped over, southwards.
    const double ontoEquator = -25 * 2 * start.SY * M_PI / 180;
    for (double down : {ontoEquator, std::nextafter(ontoEquator, 0.0), std::nextafter(ontoEquator, -1e9)}) {
        const ParameterTexts after = TurnView(texts, 0, down, kWidth, kHeight);
        EXPECT_EQ(after.BetaView, "-0.01");
        EXPECT_NO_THROW(RenderedView(after));
    }
    double southmost = 0, northmost = 0;
    // 3000 pixels are about 587 degrees, more than a whole turn each way. Of the vertical drags,
    // -130.3 ends about half a degree south of the equator, and 2000 either way runs far past the
    // limits, so the clamping is met too.
    for (double right = -3000; right <= 3000; right += 0.37)
        for (double down : {-2000.0, -130.3, 0.0, 171.1, 2000.0}) {
            const ParameterTexts after = TurnView(texts, right, down, kWidth, kHeight);
            const double alfa = Number(after.AlfaView), beta = Number(after.BetaView);
            ASSERT_TRUE(alfa > 0 && alfa <= 360 && beta != 0 && std::fabs(beta) < 90) << right << "," << down;
            ASSERT_NO_THROW(RenderedView(after)) << after.AlfaView << " " << after.BetaView;
            // Gathered over the whole sweep, to show afterwards that both limits are reached and
            // not merely respected.
            southmost = std::min(southmost, beta);
            northmost = std::max(northmost, beta);
        }
    // Every latitude, short of the poles, by a drag from the default view.
    EXPECT_EQ(southmost, -89.99);
    EXPECT_EQ(northmost, 89.99);
    // Through the equator a hundredth at a time: every latitude near it, and never 0.
    std::set<std::string> nearTheEquator;
    // 0.05 pixel is a little less than a hundredth of a degree, so the sweep cannot jump over a
    // value on the grid. It runs from about -2.4 to 2.5 degrees.
    for (double down = -140; down <= -115; down += 0.05) {
        const ParameterTexts after = TurnView(texts, 0, down, kWidth, kHeight);
        ASSERT_NE(after.BetaView, "0");
        if (std::fabs(Number(after.BetaView)) <= 0.05) nearTheEquator.insert(after.BetaView);
    }
    // Equality demands both that none of the ten values is missing and that no other text, such as
    // "-0", slipped in.
    EXPECT_EQ(nearTheEquator, (std::set<std::string>{"-0.05", "-0.04", "-0.03", "-0.02", "-0.01", "0.01", "0.02",
                                                     "0.03", "0.04", "0.05"}));
}

struct ZoomCase {
    const char* name;
    ParameterTexts texts;
    // Pointer position in pixels, fractions allowed; a factor above 1 narrows the window.
    double x, y, factor;
};

// InNarrow starts 2.3 units wide and asks for 2.3 / 1.25 = 1.84, just above the narrowest width of
// 1.75, where few windows on the grid are left to choose from.
const ZoomCase kZooms[] = {
    {"InAtTheGlobesCentre", Texts("10", "25"), 658, 402, kZoomStep},
    {"InAtACorner", Texts("10", "25"), 3, 765, kZoomStep},
    {"OutAtAnEdge", Texts("10", "25"), 1020, 10, 1 / kZoomStep},
    {"InNarrow", Texts("10", "25", "-0.6", "1.7", "0"), 300, 200, kZoomStep},
    {"InMirrored", Texts("10", "25", "2.5", "-4.5", "1"), 700, 100, kZoomStep},
    {"TouchpadTick", Texts("10", "25"), 400.5, 300.25, 1.03},
};

class Zoom : public testing::TestWithParam<ZoomCase> {};

// The picture-plane point under the pointer stays under it within a pixel; the window
// narrows by about the factor and keeps two decimals; only the world window changes.
TEST_P(Zoom, KeepsThePointUnderThePointer) {
    const ZoomCase& c = GetParam();
    const TDraw3D was = RenderedView(c.texts);
    // Column and Row solved for the point, in the view before the zoom; the same point is then
    // looked up in the new view.
    const double pointX = (c.x - was.OX) / was.SX, pointY = (was.OY - c.y) / was.SY;
    const ParameterTexts after = ZoomWorldWindow(c.texts, c.x, c.y, c.factor, kWidth, kHeight);
    const TDraw3D is = RenderedView(after);
    EXPECT_LE(std::fabs(double(is.Column(pointX)) - c.x), 1.0);
    EXPECT_LE(std::fabs(double(is.Row(pointY)) - c.y), 1.0);
    // Rounded places may differ by one even when the point drifts by less than half a pixel: 400.4
    // and 400.6 round to 400 and 401.
    EXPECT_LE(std::abs(is.ScreenX(pointX) - was.ScreenX(pointX)), 1);
    EXPECT_LE(std::abs(is.ScreenY(pointY) - was.ScreenY(pointY)), 1);
    // The grid rarely offers the exact factor. For 1.25 the ratio may lie between 1.1 and 1.4, so
    // texts handed back unchanged would fail here, though not for the small factor of
    // TouchpadTick.
    EXPECT_NEAR(is.SX / was.SX, c.factor, 0.12 * c.factor);
    EXPECT_TRUE(OnTheGrid(after.X1) && OnTheGrid(after.X2) && OnTheGrid(after.Y1));
    // With the three old limits put back, whatever still differs from the input is a field the
    // zoom should have left alone.
    ParameterTexts rest = after;
    rest.X1 = c.texts.X1, rest.X2 = c.texts.X2, rest.Y1 = c.texts.Y1;
    EXPECT_TRUE(rest.AlfaView == c.texts.AlfaView && rest.D == c.texts.D && rest.BetaLight == c.texts.BetaLight);
}

INSTANTIATE_TEST_SUITE_P(Gestures, Zoom, testing::ValuesIn(kZooms),
                         [](const auto& info) { return std::string(info.param.name); });

// Into a coast notch by notch and out again, from pointers all over the picture: the point
// stays put at every step, down to the narrowest window, where the wheel stops, and back.
TEST(ZoomSteps, AllTheWayInAndOut) {
    // Five columns by five rows of pointers, from (2, 3) to (1022, 763), close to the picture's
    // edges.
    for (double x = 2; x < kWidth; x += 255)
        for (double y = 3; y < kHeight; y += 190) {
            ParameterTexts texts = Texts("10", "25");
            for (int notch = 0; notch < 24; ++notch) {
                // Twelve notches in, then twelve out. From 7 units the narrowest width is reached
                // after about seven, so the remaining ones push against the stop.
                const double factor = notch < 12 ? kZoomStep : 1 / kZoomStep;
                const TDraw3D was = RenderedView(texts);
                // Worked out anew before each notch: the limits were rounded to hundredths by the
                // last one, and the drift is measured per notch, not summed over the run.
                const double pointX = (x - was.OX) / was.SX, pointY = (was.OY - y) / was.SY;
                texts = ZoomWorldWindow(texts, x, y, factor, kWidth, kHeight);
                const TDraw3D is = RenderedView(texts);
                ASSERT_LE(std::fabs(double(is.Column(pointX)) - x), 1.0) << x << "," << y << " notch " << notch;
                ASSERT_LE(std::fabs(double(is.Row(pointY)) - y), 1.0) << x << "," << y << " notch " << notch;
                if (notch == 11) {
                    EXPECT_NEAR(Number(texts.X2) - Number(texts.X1), kNarrowestWindow, 0.2);
                    // At the stop a further notch must return the very same texts, not a slightly
                    // shifted window.
                    EXPECT_EQ(ZoomWorldWindow(texts, x, y, kZoomStep, kWidth, kHeight), texts);
                }
            }
        }
    ParameterTexts texts = Texts("10", "25");
    // About 23 notches out take 7 units past 1000, so the rest of the forty check that the width
    // stays at its upper limit.
    for (int notch = 0; notch < 40; ++notch) texts = ZoomWorldWindow(texts, 500, 400, 1 / kZoomStep, kWidth, kHeight);
    EXPECT_NEAR(Number(texts.X2) - Number(texts.X1), kWidestWindow, 1);
}

}  // namespace
}  // namespace terrella
