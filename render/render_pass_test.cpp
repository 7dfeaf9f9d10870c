// The render pass: sweep counts, texture rows and columns read, the gauge, the refreshes,
// the rim, the background, the errors, a nested pass, and the pixels of a uniform globe.
// Whole pictures against the literal pass are render_differential_test.cpp's.
#include "render/render_pass.h"
#include "render/render_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "numeric/error.h"
#include "testsupport/test_picture.h"
#include "view/parameters.h"

namespace terrella {
namespace {

// Records what the pass asks of its host.
struct Recorder : RenderHost {
    std::vector<std::string> events;
    std::vector<int> progress;
    std::vector<int> repaintAfterRows;  // rows finished (progress reports) at each repaint
    std::function<void()> onProcessMessages;

    void SetGaugeVisible(bool visible) override { events.push_back(visible ? "gauge on" : "gauge off"); }
    void SetProgress(int percent) override { progress.push_back(percent); }
    void ShowView() override { events.push_back("show"); }
    void Repaint() override {
        events.push_back("repaint");
        repaintAfterRows.push_back(int(progress.size()));
    }
    void ProcessMessages() override {
        events.push_back("messages");
        if (onProcessMessages) onProcessMessages();
    }
};

// The view window after SetDraw3D.
TDraw3D WhiteView() {
    TDraw3D view;
    view.InitPicture(1024, 768);
    view.FillPicture(255, 255, 255);
    return view;
}

// The same with the panel's parameters read (Plocha's first step).
TDraw3D NewView(const ParameterTexts& texts = {}) {
    TDraw3D view = WhiteView();
    ReadParameters(view, texts);
    return view;
}

struct Outcome {
    TDraw3D view;
    Recorder host;
    RenderCounts counts;
    std::string error;  // empty when the pass ended normally
};

Outcome Render(const Picture& texture, const Picture& background, const ParameterTexts& texts = {}, int width = -1,
               int height = -1) {
    Outcome o{WhiteView(), {}, {}, {}};
    try {
        const RenderPictures pictures{texture, width < 0 ? texture.Width() : width,
                                      height < 0 ? texture.Height() : height, background};
        RenderView(o.view, texts, pictures, o.host, o.counts);
    } catch (const Error& e) {
        o.error = e.what();
    }
    return o;
}

const Picture& DefaultBackground() {
    static const Picture background = Filled(1024, 768, BackgroundPattern);
    return background;
}

// How many values a sum takes, from `start` by (end − start)/(n − 1) in double, while it
// stays ≤ end: what the sweep draws of a row or of the latitudes.
int AccumulatedCount(double start, double end, int n) {
    const double step = StoreDouble(Divide(Extended(end) - start, n - 1));
    int count = 0;
    double sum = start;
    do {
        ++count;
        sum = StoreDouble(Extended(sum) + step);
    } while (sum <= end);
    return count;
}

// Longitudes in a row: W, or W − 1 when the sum passes 2π one step early.
int LongitudesPerRow(int width) {
    const TDraw3D view = NewView();
    return AccumulatedCount(view.PhiStart, view.PhiEnd, width);
}

// Latitude rows: H, or H − 1 when the sum passes π/2 one step early.
int LatitudeRows(int height) {
    const TDraw3D view = NewView();
    return AccumulatedCount(view.ThetaStart, view.ThetaEnd, height);
}

// n steps accumulated from 0, as the sweep adds them.
double Accumulated(double step, int n) {
    double sum = 0;
    for (int i = 0; i < n; ++i) sum = StoreDouble(Extended(sum) + step);
    return sum;
}

ScreenPoint ScreenOf(const TDraw3D& view, TVector p) {
    TPoint2D q;
    view.Project(p, q);
    return {view.ScreenX(q.X), view.ScreenY(q.Y)};
}

// ---------------------------------------------------------------------------------------
// The sweep.

TEST(RenderPassSweep, A1024By1024TextureGives1024RowsOf1024Longitudes) {
    const Outcome o = Render(Uniform(1024, 1024, {150, 120, 90}), DefaultBackground());
    ASSERT_EQ(o.error, "");
    EXPECT_EQ(o.counts.rows, 1024);
    EXPECT_EQ(o.counts.texels, 1024 * 1024);
    EXPECT_EQ(o.host.progress.size(), 1024u);
    EXPECT_EQ(o.host.progress.back(), 100);
    EXPECT_GT(o.counts.visible, 0);
    EXPECT_LT(o.counts.visible, o.counts.texels);
}

TEST(RenderPassSweep, A1000By1000TextureGives1000RowsOf999Longitudes) {
    ASSERT_EQ(LongitudesPerRow(1000), 999);
    const Outcome o = Render(Uniform(1000, 1000, {150, 120, 90}), DefaultBackground());
    ASSERT_EQ(o.error, "");
    EXPECT_EQ(o.counts.rows, 1000);
    EXPECT_EQ(o.counts.texels, 1000 * 999);
}

// Eye and light below the equator, so that the south pole is seen and lit; or above it.
ParameterTexts FromBelow() {
    ParameterTexts texts;
    texts.BetaView = "-60";
    texts.AlfaLight = "10";
    texts.BetaLight = "-60";
    return texts;
}
ParameterTexts FromAbove() {
    ParameterTexts texts;
    texts.BetaView = "60";
    texts.AlfaLight = "10";
    texts.BetaLight = "60";
    return texts;
}

TEST(RenderPassSweep, TheFirstRowReadsTextureRowHMinus1) {
    const ParameterTexts fromBelow = FromBelow();  // the south pole's texels are read first
    // A picture one row short of the height the window reports: the very first texel read,
    // (1070, H − 1), is outside it.
    const Outcome shortOne = Render(Uniform(1100, 9, {150, 120, 90}), DefaultBackground(), fromBelow, 1100, 10);
    EXPECT_EQ(shortOne.error, kScanLineOutOfRange);
    EXPECT_EQ(shortOne.counts.rows, 1);
    EXPECT_EQ(shortOne.counts.visible, 1);
    // With all H rows there, no row outside 0..H − 1 is ever read.
    const Outcome whole = Render(Uniform(1100, 10, {150, 120, 90}), DefaultBackground(), fromBelow);
    EXPECT_EQ(whole.error, "");
    EXPECT_EQ(whole.counts.rows, LatitudeRows(10));
}

TEST(RenderPassSweep, TheLastRowReadsTextureRow0) {
    // Row 0 alone has colour: the north pole, where every texel of the last row falls,
    // shows it only if row 0 is read, and read last. H = 3 draws all its rows.
    ASSERT_EQ(LatitudeRows(3), 3);
    const Picture texture = Filled(1100, 3, [](int, int y) { return y == 0 ? Rgb{150, 120, 90} : Rgb{0, 0, 0}; });
    const Outcome o = Render(texture, DefaultBackground(), FromAbove());
    ASSERT_EQ(o.error, "");
    ASSERT_EQ(o.counts.rows, 3);
    const ScreenPoint pole = ScreenOf(o.view, o.view.P);  // P is the last point swept
    EXPECT_NEAR(o.view.P.z, 2.0, 1e-12);
    EXPECT_NE(GetPixel(o.view.ViewPicture, pole.X, pole.Y), (Rgb{0, 0, 0}));
    EXPECT_EQ(GetPixel(o.view.ViewPicture, pole.X, pole.Y), (Rgb{o.view.Red, o.view.Green, o.view.Blue}));
}

TEST(RenderPassSweep, EveryRowStartsAtColumn1070) {
    const ParameterTexts fromBelow = FromBelow();
    // The window reports 1200 columns, the picture has 1071: column 1070 is read first,
    // and the second texel, column 1071, is past the picture.
    const Outcome o = Render(Uniform(1071, 10, {150, 120, 90}), DefaultBackground(), fromBelow, 1200, 10);
    EXPECT_EQ(o.error, kScanLineOutOfRange);
    EXPECT_EQ(o.counts.rows, 1);
    EXPECT_EQ(o.counts.visible, 2);
}

TEST(RenderPassSweep, TheColumnAfterWMinus1Is0) {
    const ParameterTexts fromBelow = FromBelow();
    // 1071 columns: 1070 is the last one, and the next texel reads column 0.
    const Outcome o = Render(Uniform(1071, 10, {150, 120, 90}), DefaultBackground(), fromBelow);
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.counts.texels, LatitudeRows(10) * LongitudesPerRow(1071));

    // A single lit texel: the last column of the first row, which is (1070 + n − 1) mod W
    // for n longitudes. Every texel of that row falls on the south pole's pixel, so the
    // pixel shows the last one read.
    const int w = 1100, h = 5;
    const int last = (1070 + LongitudesPerRow(w) - 1) % w;
    const Picture texture = Filled(w, h, [&](int x, int y) {
        return x == last && y == h - 1 ? Rgb{150, 120, 90} : Rgb{0, 0, 0};
    });
    const Outcome lit = Render(texture, DefaultBackground(), fromBelow);
    ASSERT_EQ(lit.error, "");
    const ScreenPoint pole = ScreenOf(lit.view, {0, 0, -2});
    EXPECT_NE(GetPixel(lit.view.ViewPicture, pole.X, pole.Y), (Rgb{0, 0, 0}));
    // Moving the lit texel one column back leaves the pole black.
    const Picture before = Filled(w, h, [&](int x, int y) {
        return x == last - 1 && y == h - 1 ? Rgb{150, 120, 90} : Rgb{0, 0, 0};
    });
    const Outcome dark = Render(before, DefaultBackground(), fromBelow);
    EXPECT_EQ(GetPixel(dark.view.ViewPicture, pole.X, pole.Y), (Rgb{0, 0, 0}));
}

TEST(RenderPassSweep, ATextureNoWiderThan1070StartsAt1070ModW) {
    const Outcome o = Render(Uniform(1024, 512, {150, 120, 90}), DefaultBackground());
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.counts.rows, LatitudeRows(512));
}

// ---------------------------------------------------------------------------------------
// The gauge and the refreshes.

TEST(RenderPassGauge, ThreeRowsRead33_66_100) {
    const Outcome o = Render(Uniform(1100, 3, {150, 120, 90}), DefaultBackground());
    ASSERT_EQ(o.error, "");
    EXPECT_EQ(o.host.progress, (std::vector<int>{33, 66, 100}));
}

TEST(RenderPassGauge, H2000EndsAt99WhenOnlyHMinus1RowsAreDrawn) {
    const Outcome o = Render(Uniform(2, 2000, {150, 120, 90}), DefaultBackground());
    ASSERT_EQ(o.error, "");
    ASSERT_EQ(o.counts.rows, 1999) << "the accumulated latitude passes π/2 one step early";
    EXPECT_EQ(o.host.progress.size(), 1999u);
    EXPECT_EQ(o.host.progress.back(), 99);
    for (std::size_t k = 1; k <= o.host.progress.size(); ++k)
        ASSERT_EQ(o.host.progress[k - 1], int(100 * k / 2000)) << "after row " << k;
}

TEST(RenderPassGauge, RefreshesFollowEveryTextureRowThatIsAMultipleOf50AndTheEnd) {
    const int h = 1000;
    const Outcome o = Render(Uniform(2, h, {150, 120, 90}), DefaultBackground());
    ASSERT_EQ(o.error, "");
    std::vector<int> expected;
    for (int k = 1; k <= o.counts.rows; ++k)
        if ((h - k) % 50 == 0) expected.push_back(k);  // texture row h − k
    expected.push_back(int(o.counts.rows));            // the final repaint
    EXPECT_EQ(o.host.repaintAfterRows, expected);
    EXPECT_EQ(o.host.repaintAfterRows.front(), 50);  // texture row 950
    if (o.counts.rows == h) {
        EXPECT_EQ(expected[expected.size() - 2], h) << "row 0 refreshes too";
    }

    // Order: gauge shown, view shown, then (repaint, messages) pairs, a final repaint, gauge hidden.
    ASSERT_GE(o.host.events.size(), 4u);
    EXPECT_EQ(o.host.events[0], "gauge on");
    EXPECT_EQ(o.host.events[1], "show");
    EXPECT_EQ(o.host.events[o.host.events.size() - 2], "repaint");
    EXPECT_EQ(o.host.events.back(), "gauge off");
    for (std::size_t i = 2; i + 2 < o.host.events.size(); i += 2) {
        EXPECT_EQ(o.host.events[i], "repaint");
        EXPECT_EQ(o.host.events[i + 1], "messages");
    }
}

TEST(RenderPassGauge, RowZeroRefreshesWhenAllRowsAreDrawn) {
    int h = 101;
    while (LatitudeRows(h) != h) h += 50;  // a height whose sweep reaches row 0
    const Outcome o = Render(Uniform(1100, h, {150, 120, 90}), DefaultBackground());
    ASSERT_EQ(o.error, "");
    ASSERT_EQ(o.counts.rows, h);
    // Texture rows h − 1 = 50 · m, ..., 50 and 0, then the end.
    std::vector<int> expected;
    for (int k = 1; k <= h; k += 50) expected.push_back(k);
    expected.push_back(h);
    EXPECT_EQ(o.host.repaintAfterRows, expected);
}

// ---------------------------------------------------------------------------------------
// The rim.

TEST(RenderPassRim, APointExactlyOnTheRimIsNotDrawn) {
    // View from α = 20°, β = 60°, light from the eye. With W = 37 and H = 3 the equator
    // texel of longitude 11 · 10° = 110° (texture column (1070 mod 37 + 11) mod 37 = 8,
    // row 1) lies where Normal · P is exactly 0.
    ParameterTexts texts;
    texts.AlfaView = "20";
    texts.BetaView = "60";
    texts.AlfaLight = "20";
    texts.BetaLight = "60";
    const Rgb grey{90, 90, 90};
    const Outcome o = Render(Uniform(37, 3, {200, 200, 200}), Uniform(1024, 768, grey), texts);
    ASSERT_EQ(o.error, "");
    ASSERT_EQ(o.counts.rows, 3);
    TVector rim;
    SpherePoint(rim, Accumulated(o.view.PhiStep, 11), 0.0);
    ASSERT_EQ(TDraw3D::Dot(o.view.Normal, rim), 0.0) << "the set-up must put a texel exactly on the rim";
    const ScreenPoint at = ScreenOf(o.view, rim);
    EXPECT_EQ(GetPixel(o.view.ViewPicture, at.X, at.Y), grey);
    // The equator point facing the eye, longitude 20°, is drawn.
    TVector front;
    SpherePoint(front, Accumulated(o.view.PhiStep, 2), 0.0);
    ASSERT_GT(TDraw3D::Dot(o.view.Normal, front), 0.0);
    const ScreenPoint seen = ScreenOf(o.view, front);
    EXPECT_NE(GetPixel(o.view.ViewPicture, seen.X, seen.Y), grey);
    // The same texture with the rim texel's colour changed draws the same picture.
    Picture other = Uniform(37, 3, {200, 200, 200});
    SetPixel(other, 8, 1, {10, 250, 10});
    const Outcome again = Render(other, Uniform(1024, 768, grey), texts);
    EXPECT_EQ(again.view.ViewPicture, o.view.ViewPicture);
    EXPECT_EQ(again.counts.visible, o.counts.visible);
}

// ---------------------------------------------------------------------------------------
// The background.

ParameterTexts GlobeOffScreen() {
    ParameterTexts texts;  // the world window lies far right of the globe: nothing is drawn
    texts.X1 = "100";
    texts.X2 = "107";
    return texts;
}

TEST(RenderPassBackground, ALargerBackgroundGivesItsTopLeft1024By768) {
    const Picture background = Filled(1100, 800, BackgroundPattern);
    const Outcome o = Render(Uniform(1100, 20, {150, 120, 90}), background, GlobeOffScreen());
    ASSERT_EQ(o.error, "");
    EXPECT_GT(o.counts.visible, 0);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            ASSERT_EQ(GetPixel(o.view.ViewPicture, x, y), BackgroundPattern(x, y)) << x << "," << y;
}

TEST(RenderPassBackground, ANarrowerBackgroundLeavesWhiteBesideIt) {
    const Picture background = Filled(1000, 768, BackgroundPattern);
    const Outcome o = Render(Uniform(1100, 20, {150, 120, 90}), background, GlobeOffScreen());
    ASSERT_EQ(o.error, "");
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            ASSERT_EQ(GetPixel(o.view.ViewPicture, x, y), (x < 1000 ? BackgroundPattern(x, y) : Rgb{255, 255, 255}))
                << x << "," << y;
}

TEST(RenderPassBackground, FewerThan768RowsFailBeforeTheViewIsShown) {
    for (const Picture& background : {Filled(1024, 767, BackgroundPattern), Picture()}) {
        const Outcome o = Render(Uniform(1100, 20, {150, 120, 90}), background);
        EXPECT_EQ(o.error, kScanLineOutOfRange);
        EXPECT_EQ(o.host.events, (std::vector<std::string>{"gauge on"}));
        EXPECT_EQ(o.counts.rows, 0);
    }
}

// ---------------------------------------------------------------------------------------
// Errors.

void ExpectFailedAfterBackgroundCopy(const Outcome& o, const std::string& message) {
    EXPECT_EQ(o.error, message);
    EXPECT_EQ(o.host.events, (std::vector<std::string>{"gauge on", "show"})) << "no row, no repaint, gauge left on";
    EXPECT_EQ(o.counts.rows, 0);
    EXPECT_EQ(o.view.ViewPicture, DefaultBackground()) << "the background is copied, no texel drawn";
}

TEST(RenderPassErrors, WidthOrHeightOneIsADivisionByZero) {
    ExpectFailedAfterBackgroundCopy(Render(Uniform(1, 10, {150, 120, 90}), DefaultBackground()), kDivisionByZero);
    ExpectFailedAfterBackgroundCopy(Render(Uniform(1100, 1, {150, 120, 90}), DefaultBackground()), kDivisionByZero);
    ExpectFailedAfterBackgroundCopy(Render(Uniform(1, 1, {150, 120, 90}), DefaultBackground()), kDivisionByZero);
}

TEST(RenderPassErrors, EqualXLimitsAreADivisionByZero) {
    ParameterTexts texts;
    texts.X1 = "1";
    texts.X2 = "1";
    ExpectFailedAfterBackgroundCopy(Render(Uniform(1100, 10, {150, 120, 90}), DefaultBackground(), texts),
                                    kDivisionByZero);
}

TEST(RenderPassErrors, AlfaZeroIsADivisionByZero) {
    ParameterTexts texts;
    texts.AlfaView = "0";
    ExpectFailedAfterBackgroundCopy(Render(Uniform(1100, 10, {150, 120, 90}), DefaultBackground(), texts),
                                    kDivisionByZero);
}

TEST(RenderPassErrors, AnEmptyTextureEndsThePassWithoutReadingIt) {
    const Outcome o = Render(Picture(), DefaultBackground());
    EXPECT_EQ(o.error, kScanLineOutOfRange);
    // The window's designed size with no picture loaded: the first visible texel fails.
    const Outcome designed = Render(Picture(), DefaultBackground(), {}, 1100, 300);
    EXPECT_EQ(designed.error, kScanLineOutOfRange);
    EXPECT_EQ(designed.counts.visible, 1);
}

TEST(RenderPassErrors, AGlobePointBeyondThePictureIsSkipped) {
    ParameterTexts zoomed;  // a world window much smaller than the globe
    zoomed.X1 = "-0.5";
    zoomed.X2 = "0.5";
    zoomed.Y1 = "-0.3";
    const Outcome o = Render(Filled(1100, 100, TexturePattern), DefaultBackground(), zoomed);
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.counts.rows, LatitudeRows(100));
}

// ---------------------------------------------------------------------------------------
// A nested pass.

TEST(RenderPassNested, APassStartedFromProcessMessagesEndsTheOuterOneAtOnce) {
    const Picture texture = Filled(1100, 200, TexturePattern);
    Outcome outer{WhiteView(), {}, {}, {}};
    Recorder inner;
    RenderCounts innerCounts;
    int nested = 0;
    const RenderPictures pictures = PicturesOf(texture, DefaultBackground());
    outer.host.onProcessMessages = [&] {
        if (nested++ > 0) return;
        RenderView(outer.view, ParameterTexts{}, pictures, inner, innerCounts);  // "Start" pressed again
    };
    RenderView(outer.view, ParameterTexts{}, pictures, outer.host, outer.counts);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(innerCounts.rows, 200);
    EXPECT_EQ(inner.progress.back(), 100);
    // The outer pass did its first 50 rows, then only its final repaint and hid the gauge.
    EXPECT_EQ(outer.host.progress.size(), 50u);
    EXPECT_EQ(outer.host.events,
              (std::vector<std::string>{"gauge on", "show", "repaint", "messages", "repaint", "gauge off"}));
    // The net result is one complete picture.
    const Outcome single = Render(texture, DefaultBackground());
    EXPECT_EQ(outer.view.ViewPicture, single.view.ViewPicture);
}

// ---------------------------------------------------------------------------------------
// Whole pictures.

TEST(RenderPassPicture, TheGlobeCentreOfThePanelDefaultsIsAt658_402) {
    const Outcome o = Render(Uniform(2048, 1024, {150, 120, 90}), DefaultBackground());
    ASSERT_EQ(o.error, "");
    EXPECT_EQ(ScreenOf(o.view, {0, 0, 0}), (ScreenPoint{658, 402}));
    // What the pass drew: every pixel that is no longer the background's.
    int left = 1024, right = -1, top = 768, bottom = -1;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            if (GetPixel(o.view.ViewPicture, x, y) != BackgroundPattern(x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left) << "the pass drew nothing";
    EXPECT_NE(GetPixel(o.view.ViewPicture, 658, 402), BackgroundPattern(658, 402));
    // A disc of radius 2 world units, 2 x 1024 / 7 pixels, around the centre.
    EXPECT_NEAR((left + right) / 2.0, 658, 1);
    EXPECT_NEAR((top + bottom) / 2.0, 402, 1);
    EXPECT_NEAR((right - left) / 2.0, 2 * 1024 / 7.0, 1.5);
    EXPECT_NEAR((bottom - top) / 2.0, 2 * 1024 / 7.0, 1.5);
}

// A uniform land texture under the panel defaults on a dark background. The texels lie
// about 1.7 pixels apart near the middle of the disc, so not every pixel is drawn, but every
// drawn one shows a point near where it lies, shaded as render/shading_test.cpp works out.
constexpr Rgb kLand{150, 120, 90};
constexpr Rgb kNight{0, 0, 40};

const Outcome& UniformLandGlobe() {
    static const Outcome o = Render(Uniform(1100, 550, kLand), Uniform(1024, 768, kNight));
    return o;
}

TEST(RenderPassPicture, AUniformLandGlobeStaysInsideItsOutline) {
    const Outcome& o = UniformLandGlobe();
    ASSERT_EQ(o.error, "");
    const Picture& p = o.view.ViewPicture;
    EXPECT_EQ(GetPixel(p, 0, 0), kNight);
    EXPECT_EQ(GetPixel(p, 658, 402), kNight) << "the centre is not on the globe's surface";
    // The outline is the globe's radius 2 at SX pixels a unit about the centre (OX, OY);
    // rounding moves a point at most half a pixel's diagonal.
    const double radius = 2 * o.view.SX, rounding = std::sqrt(0.5);
    int ring = 0, ringDrawn = 0;  // the pixels within a pixel inside the outline
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            const double r = std::hypot(x - o.view.OX, y - o.view.OY);
            const bool drawn = GetPixel(p, x, y) != kNight;
            if (r > radius + rounding) {
                ASSERT_FALSE(drawn) << x << "," << y << " lies outside the globe";
            }
            if (r > radius - 1 && r <= radius + rounding) {
                ++ring;
                ringDrawn += drawn;
            }
        }
    // Seen edge-on, the globe's points crowd together there: nearly every pixel is drawn.
    EXPECT_GT(ringDrawn, 0.8 * ring) << ringDrawn << " of " << ring;
}

struct GlobePointCase {
    const char* name;
    double latitude, longitude;  // degrees
    Rgb colour;                  // of every drawn pixel within two pixels of its point
};

class UniformLandGlobePoint : public testing::TestWithParam<GlobePointCase> {};

TEST_P(UniformLandGlobePoint, ShowsTheWorkedShadingAroundIt) {
    const auto& c = GetParam();
    const Outcome& o = UniformLandGlobe();
    ASSERT_EQ(o.error, "");
    TVector point;
    SpherePoint(point, StoreDouble(c.longitude * kDegree), StoreDouble(c.latitude * kDegree));
    const ScreenPoint at = ScreenOf(o.view, point);
    int drawn = 0;
    for (int y = at.Y - 2; y <= at.Y + 2; ++y)
        for (int x = at.X - 2; x <= at.X + 2; ++x) {
            const Rgb pixel = GetPixel(o.view.ViewPicture, x, y);
            if (pixel == kNight) continue;
            ++drawn;
            EXPECT_EQ(pixel, c.colour) << x << "," << y;
        }
    EXPECT_GE(drawn, 8) << "with texels 1.7 pixels apart about a third of the 25 are drawn";
}

// Under the light the intensity is 1 within a hair, and the land curve gives
// 1.15 · 1^1.5 = 1.15 (a little less in single precision): 150 · 1.15 = 172.5 → 172,
// 120 · 1.15 = 138 → 137, 90 · 1.15 = 103.5 → 103. Beyond the terminator all is black.
INSTANTIATE_TEST_SUITE_P(RenderPassPicture, UniformLandGlobePoint,
                         testing::Values(GlobePointCase{"UnderTheLight", 13, 49, {172, 137, 103}},
                                         GlobePointCase{"AwayFromTheLight", 0, 300, {0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace terrella
