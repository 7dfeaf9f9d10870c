// The product's render pass against the literal one in testsupport/reference_pass.cpp, on random
// scenes: the pictures at every repaint, the gauge values, the host's calls and their order,
// the counts, every view-state field and the error that ends a pass must be bit-identical.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "render/coverage.h"
#include "render/inspection.h"
#include "render/render_pass.h"
#include "testsupport/random_scene.h"
#include "testsupport/reference_pass.h"
#include "testsupport/test_picture.h"
#include "view/parameters.h"
#include "view/view_fields.h"

namespace terrella {
namespace {

using PassFunction =
    std::function<void(TDraw3D&, const Picture&, int, int, const Picture&, RenderHost&, RenderCounts&)>;

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) { return (h ^ v) * 0x100000001B3ull + (h >> 29); }
std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// What a pass left in the current point: checked after every row through the gauge call.
std::uint64_t HashPoint(const TDraw3D& v) {
    std::uint64_t h = Mix(Bits(v.P.x), Bits(v.P.y));
    h = Mix(h, Bits(v.P.z));
    h = Mix(h, Bits(v.Phi));
    h = Mix(h, Bits(v.Theta));
    return Mix(h, std::uint64_t(v.Red) << 16 | std::uint64_t(v.Green) << 8 | v.Blue);
}

// Everything a host can be asked to do in the middle of a pass, as the desktop's message
// loop can: run a nested pass (with new parameters, catching its error as the loop does),
// load another texture, or replace the view picture.
struct Interruption {
    int at = -1;  // which ProcessMessages call, counted from 0; -1 for none
    bool nestedPass = false;
    bool newParameters = false;
    ParameterTexts texts;
    bool catchNestedError = true;
    bool swapTexture = false;
    Picture otherTexture;
    bool resizeView = false;
    int viewWidth = 0, viewHeight = 0;
};

struct Scene {
    std::string description;
    int viewWidth = 1024, viewHeight = 768;
    ParameterTexts texts;
    bool freeY2 = false;  // Y2 set on its own, not derived
    double y2 = 0;
    double phiEndScale = 1, thetaEnd = 0;  // 0: the limits ReadParameters sets
    bool ownLimits = false;                // all four sweep limits as below
    double phiStart = 0, phiEnd = 0, thetaStart = 0, thetaLimit = 0;
    Picture texture, background;
    int width = 0, height = 0;  // as the texture window reports them
    Interruption interruption;
};

class RecordingHost : public RenderHost {
public:
    RecordingHost(TDraw3D& view, Picture& texture, const Picture& background, RenderCounts& counts,
                  const Interruption& interruption, PassFunction pass)
        : view_(view),
          texture_(texture),
          background_(background),
          counts_(counts),
          interruption_(interruption),
          pass_(pass) {}

    std::vector<std::uint64_t> log;

    void SetGaugeVisible(bool visible) override { Record(1, visible); }
    void SetProgress(int percent) override {
        Record(2, std::uint64_t(std::int64_t(percent)));
        log.push_back(HashPoint(view_));
        log.push_back(std::uint64_t(counts_.rows) << 40 ^ std::uint64_t(counts_.texels) << 20 ^
                      std::uint64_t(counts_.visible));
    }
    void ShowView() override { Record(3, PictureHash(view_.ViewPicture)); }
    void Repaint() override { Record(4, PictureHash(view_.ViewPicture)); }
    void ProcessMessages() override {
        Record(5, 0);
        if (messages_++ != interruption_.at || depth_ > 0) return;
        ++depth_;
        if (interruption_.swapTexture) texture_ = interruption_.otherTexture;
        if (interruption_.resizeView) view_.InitPicture(interruption_.viewWidth, interruption_.viewHeight);
        if (interruption_.nestedPass) {
            if (interruption_.newParameters) ReadParameters(view_, interruption_.texts);
            RenderCounts nested;
            try {
                pass_(view_, texture_, texture_.Width(), texture_.Height(), background_, *this, nested);
                Record(6, 0);
            } catch (const Error& e) {
                Record(7, std::hash<std::string>{}(e.what()));
                if (!interruption_.catchNestedError) {
                    --depth_;
                    throw;
                }
            }
            log.push_back(std::uint64_t(nested.rows) << 40 ^ std::uint64_t(nested.texels) << 20 ^
                          std::uint64_t(nested.visible));
        }
        --depth_;
    }

private:
    void Record(std::uint64_t kind, std::uint64_t value) {
        log.push_back(kind);
        log.push_back(value);
    }

    TDraw3D& view_;
    Picture& texture_;
    const Picture& background_;
    RenderCounts& counts_;
    const Interruption& interruption_;
    PassFunction pass_;
    int messages_ = 0;
    int depth_ = 0;
};

struct Outcome {
    TDraw3D view;
    RenderCounts counts;
    std::string error;
    std::vector<std::uint64_t> log;
    std::size_t probedWrites = 0;  // texels written to the probed pixels
};

// The view state as the scene's parameters are read, before its pass.
TDraw3D SceneInputs(const Scene& scene) {
    TDraw3D view;
    view.InitPicture(scene.viewWidth, scene.viewHeight);
    view.FillPicture(255, 255, 255);
    ReadParameters(view, scene.texts);
    if (scene.freeY2) view.Y2 = scene.y2;
    view.PhiEnd *= scene.phiEndScale;
    if (scene.thetaEnd != 0) view.ThetaEnd = scene.thetaEnd;
    if (scene.ownLimits) {
        view.PhiStart = scene.phiStart;
        view.PhiEnd = scene.phiEnd;
        view.ThetaStart = scene.thetaStart;
        view.ThetaEnd = scene.thetaLimit;
    }
    return view;
}

Outcome Run(const Scene& scene, const PassFunction& pass) {
    Outcome out;
    out.view = SceneInputs(scene);
    Picture texture = scene.texture;
    RecordingHost host(out.view, texture, scene.background, out.counts, scene.interruption, pass);
    try {
        pass(out.view, texture, scene.width, scene.height, scene.background, host, out.counts);
    } catch (const Error& e) {
        out.error = e.what();
    }
    out.log = std::move(host.log);
    return out;
}

std::string ValueText(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}
std::string ValueText(std::uint8_t x) { return std::to_string(x); }
std::string ValueText(TVector v) { return ValueText(v.x) + ", " + ValueText(v.y) + ", " + ValueText(v.z); }
std::string ValueText(TPoint2D p) { return ValueText(p.X) + ", " + ValueText(p.Y); }

void ExpectSameState(const TDraw3D& a, const TDraw3D& b) {
    EXPECT_TRUE(a.ViewPicture == b.ViewPicture) << "view pictures differ";
    ForEachViewField([&](const ViewField& field, auto member) {
        EXPECT_TRUE(SameBits(field, a, b))
            << field.name << ": " << ValueText(a.*member) << " instead of " << ValueText(b.*member);
    });
}

// The pass as the inspector runs it, every texel shown to an observer: it must change
// nothing, whether the observer takes the shading's values of no texel (a coverage) or of
// every one.
void ObservedRenderPass(TDraw3D& view, const Picture& texture, int width, int height, const Picture& background,
                        RenderHost& host, RenderCounts& counts) {
    Coverage coverage(view.ViewPicture.Width(), view.ViewPicture.Height());
    RenderPass(view, texture, width, height, background, host, counts, coverage);
}
struct EveryStep : Coverage {
    using Coverage::Coverage;
    bool WantsShadingSteps(int, int, ScreenPoint) override { return true; }
};
void StepsObservedRenderPass(TDraw3D& view, const Picture& texture, int width, int height, const Picture& background,
                             RenderHost& host, RenderCounts& counts) {
    EveryStep observer(view.ViewPicture.Width(), view.ViewPicture.Height());
    RenderPass(view, texture, width, height, background, host, counts, observer);
}

// The pass as front ends that render many views run it: with a cache of the angles' tables,
// one for the whole table of scenes as a front end keeps one, filled for this view by a
// pass on a copy just before. Nested passes use it too and may replace its tables while the
// interrupted pass still reads them. It must change nothing either.
void KeptTablesRenderPass(TDraw3D& view, const Picture& texture, int width, int height, const Picture& background,
                          RenderHost& host, RenderCounts& counts) {
    static SweepTablesCache tables;
    {
        TDraw3D before = view;
        RenderHost quiet;
        RenderCounts ignored;
        try {
            RenderPass(before, texture, width, height, background, quiet, ignored, &tables);
        } catch (const Error&) {}
    }
    RenderPass(view, texture, width, height, background, host, counts, &tables);
}

// Every number the observed pass showed for the texels written to a probed pixel, against
// the literal pass's own: the inspector shows these.
void ExpectSameWrites(const std::vector<reference::PixelWrites>& expected, const std::vector<PixelProbe>& probes) {
    ASSERT_EQ(probes.size(), expected.size());
    for (std::size_t i = 0; i < probes.size(); ++i) {
        const ScreenPoint pixel = expected[i].pixel;
        SCOPED_TRACE(testing::Message() << "pixel " << pixel.X << ", " << pixel.Y);
        ASSERT_EQ(probes[i].pixel, pixel);
        ASSERT_EQ(probes[i].writes.size(), expected[i].writes.size());
        for (std::size_t k = 0; k < probes[i].writes.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "write " << k);
            const TexelVisit& w = probes[i].writes[k];
            const reference::Write& e = expected[i].writes[k];
            EXPECT_EQ(w.row, e.row);
            EXPECT_EQ(w.column, e.column);
            EXPECT_EQ(Bits(w.phi), Bits(e.phi)) << ValueText(w.phi) << " instead of " << ValueText(e.phi);
            EXPECT_EQ(Bits(w.theta), Bits(e.theta)) << ValueText(w.theta) << " instead of " << ValueText(e.theta);
            // Angles of many turns show no degrees.
            if (std::isfinite(e.longitude)) {
                EXPECT_EQ(LongitudeDegrees(w.phi), e.longitude);  // as the inspector shows it
            }
            if (std::isfinite(e.latitude)) {
                EXPECT_EQ(Degrees(w.theta), e.latitude);
            }
            EXPECT_EQ(w.point, e.point) << ValueText(w.point) << " instead of " << ValueText(e.point);
            EXPECT_EQ(Bits(w.normalDot), Bits(e.normalDot));
            EXPECT_EQ(Bits(w.q.X), Bits(e.q.X));
            EXPECT_EQ(Bits(w.q.Y), Bits(e.q.Y));
            EXPECT_EQ(w.screen, e.pixel);
            EXPECT_TRUE(w.visible && w.written);
            EXPECT_EQ(w.texel, (Colour{e.texel.r, e.texel.g, e.texel.b}));
            EXPECT_EQ(w.shading.cosEye, e.shading.cosEye);
            EXPECT_EQ(w.shading.cosLight, e.shading.cosLight);
            EXPECT_EQ(w.shading.lit, e.shading.lit);
            EXPECT_EQ(w.shading.water, e.shading.water);
            EXPECT_EQ(w.shading.intensity, e.shading.intensity);
            EXPECT_EQ(w.colour, (Colour{e.colour.r, e.colour.g, e.colour.b}));
        }
    }
}

// Runs the product's pass, plain, observed, probed and with kept tables, and the reference
// on the scene and compares everything, and the probed pixels' writes. Returns the
// reference's outcome.
Outcome Compare(const Scene& scene) {
    SCOPED_TRACE(scene.description);
    const auto plain = [](TDraw3D& view, const Picture& texture, int width, int height, const Picture& background,
                          RenderHost& host,
                          RenderCounts& counts) { RenderPass(view, texture, width, height, background, host, counts); };
    // Pixels the plain pass drew on, so that most probes find writes, and some of the disc.
    const Outcome drawn = Run(scene, plain);
    std::vector<ScreenPoint> pixels = ProbePixels(SceneInputs(scene), 8, std::hash<std::string>{}(scene.description));
    for (const ScreenPoint pixel : DrawnPixels(drawn.view.ViewPicture, scene.background, 16, pixels))
        pixels.push_back(pixel);
    std::vector<reference::PixelWrites> expected;
    for (const ScreenPoint pixel : pixels) expected.push_back({pixel, {}});
    // Nested passes record into the same lists, on both sides.
    Outcome reference = Run(scene, [&](TDraw3D& view, const Picture& texture, int width, int height,
                                       const Picture& background, RenderHost& host, RenderCounts& counts) {
        reference::RenderPass(view, texture, width, height, background, host, counts, expected);
    });
    Inspection inspection(scene.viewWidth, scene.viewHeight);
    for (const ScreenPoint pixel : pixels) inspection.ProbePixel(pixel);
    const auto probed = [&](TDraw3D& view, const Picture& texture, int width, int height, const Picture& background,
                            RenderHost& host, RenderCounts& counts) {
        RenderPass(view, texture, width, height, background, host, counts, inspection);
    };
    // The plain pass ran first; no need to run it again.
    const std::pair<const char*, PassFunction> passes[] = {{"plain", nullptr},
                                                           {"observed", &ObservedRenderPass},
                                                           {"observed, every step", &StepsObservedRenderPass},
                                                           {"probed", probed},
                                                           {"kept tables", &KeptTablesRenderPass}};
    for (const auto& [name, pass] : passes) {
        SCOPED_TRACE(name);
        const Outcome product = pass ? Run(scene, pass) : drawn;
        EXPECT_EQ(product.error, reference.error);
        EXPECT_EQ(product.counts.rows, reference.counts.rows);
        EXPECT_EQ(product.counts.texels, reference.counts.texels);
        EXPECT_EQ(product.counts.visible, reference.counts.visible);
        EXPECT_TRUE(product.log == reference.log) << "host calls, gauge values or repainted pictures differ";
        ExpectSameState(product.view, reference.view);
    }
    ExpectSameWrites(expected, inspection.pixels);
    for (const reference::PixelWrites& probe : expected) reference.probedWrites += probe.writes.size();
    return reference;
}

// ---- Scene generation ----

class SceneMaker : public RandomScenes {
public:
    using RandomScenes::RandomScenes;

    Scene Random(int maxWidth, int maxHeight, int viewWidth, int viewHeight) {
        Scene s;
        s.viewWidth = viewWidth;
        s.viewHeight = viewHeight;
        s.texts = Texts();
        if (Chance(0.1)) {
            s.freeY2 = true;
            s.y2 = Real(-3, 6);
        }
        if (Chance(0.05)) s.phiEndScale = Real(0.2, 1.0);
        if (Chance(0.05)) s.thetaEnd = Real(-1.0, 1.5);
        const bool wide = Chance(0.1);  // wider than the first column, kept short
        const int w = wide ? Int(1071, 1300) : Int(2, maxWidth);
        const int h = wide || Chance(0.1) ? Int(2, 8) : Int(2, maxHeight);
        s.texture = Chance(0.02) ? Picture() : Texture(w, h);
        s.width = s.texture.Width();
        s.height = s.texture.Height();
        if (Chance(0.08)) s.width = s.width + Int(-3, 40);
        if (Chance(0.08)) s.height = s.height + Int(-3, 60);
        if (Chance(0.02)) s.width = Int(-1, 1);
        if (Chance(0.02)) s.height = Int(-1, 1);
        const int bw = Chance(0.1) ? Int(1, viewWidth - 1) : viewWidth + Int(0, 30);
        const int bh = Chance(0.05) ? Int(0, viewHeight - 1) : viewHeight + Int(0, 30);
        s.background = Noise(bw, bh);
        if (Chance(0.25)) Interrupt(s, maxWidth, maxHeight);
        s.description = Describe(s);
        return s;
    }

    void Interrupt(Scene& s, int maxWidth, int maxHeight) {
        Interruption& i = s.interruption;
        i.at = Int(0, 2);
        i.nestedPass = Chance(0.7);
        i.newParameters = Chance(0.6);
        i.texts = Texts();
        i.catchNestedError = Chance(0.7);
        i.swapTexture = Chance(0.3);
        if (i.swapTexture || i.nestedPass) i.otherTexture = Texture(Int(2, maxWidth), Int(2, maxHeight));
        i.resizeView = Chance(0.1);
        i.viewWidth = Int(1, s.viewWidth + 20);
        i.viewHeight = Int(1, s.viewHeight + 20);
    }

    static std::string Describe(const Scene& s) {
        const ParameterTexts& t = s.texts;
        return "view " + std::to_string(s.viewWidth) + "x" + std::to_string(s.viewHeight) + ", texture " +
               std::to_string(s.texture.Width()) + "x" + std::to_string(s.texture.Height()) + " given as " +
               std::to_string(s.width) + "x" + std::to_string(s.height) + ", background " +
               std::to_string(s.background.Width()) + "x" + std::to_string(s.background.Height()) + ", window " + t.X1 +
               " " + t.X2 + " " + t.Y1 + (s.freeY2 ? " Y2 " + Text(s.y2) : "") + ", view " + t.AlfaView + " " +
               t.BetaView + " " + t.D + ", light " + t.AlfaLight + " " + t.BetaLight + ", interrupted at " +
               std::to_string(s.interruption.at);
    }
};

// ---- Tests ----

// The shading's hard cases, which a random scene meets too seldom: a start Intensity within
// rounding of a midpoint between two floats, and an eye within rounding of the plane that
// touches the globe at the point. There the double and the long-double forms can part, and
// only the exact steps may decide.
TEST(ShadingDifferential, NearFloatMidpointsAndTheTouchingPlane) {
    std::mt19937_64 random(31337);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<int> byte(0, 255);
    int compared = 0;
    for (int i = 0; i < 200000; ++i) {
        TDraw3D a;
        SpherePoint(a.P, 6.283185307179586 * unit(random), 3.141592653589793 * (unit(random) - 0.5));
        const TVector u{-a.P.x / 2, -a.P.y / 2, -a.P.z / 2};  // towards the centre
        // A unit vector in the touching plane.
        TVector w{u.y, -u.x, 0};
        const double wl = std::sqrt(w.x * w.x + w.y * w.y);
        if (wl < 1e-3) continue;
        w = {w.x / wl, w.y / wl, 0};
        // A midpoint between two neighbouring floats as the light's cosine.
        const float f = float(2 * unit(random) - 1);
        const double t = (double(f) + double(std::nextafter(f, 2.0f))) / 2;
        const double s = std::sqrt(1 - t * t);
        a.Light = {t * u.x + s * w.x, t * u.y + s * w.y, t * u.z + s * w.z};
        // The eye off the touching plane by a hair, on either side, or well off it.
        const double off = i % 3 == 0 ? (unit(random) - 0.5) * 1e-14 : (unit(random) - 0.5) * 40;
        const double along = 1 + 50 * unit(random);
        a.Eye = {a.P.x + along * w.x - off * u.x, a.P.y + along * w.y - off * u.y, a.P.z - off * u.z};
        const bool water = i % 2 == 0;
        const int r = byte(random), g = byte(random);
        a.Red = std::uint8_t(r);
        a.Green = std::uint8_t(g);
        a.Blue = std::uint8_t(water ? std::min(255, std::max(r, g) + 1 + byte(random) % 60)
                                    : byte(random) % (std::max(r, g) + 1));
        TDraw3D b = a;
        ShadingVectors vectors;
        ShadePoint(a, vectors);
        reference::ShadePoint(b);
        ASSERT_EQ(a.Red, b.Red) << i;
        ASSERT_EQ(a.Green, b.Green) << i;
        ASSERT_EQ(a.Blue, b.Blue) << i;
        ++compared;
    }
    EXPECT_GT(compared, 150000);
}

TEST(RenderDifferential, RandomSmallScenes) {
    SceneMaker maker(20250611);
    int errors = 0, drawn = 0, probed = 0;
    for (int i = 0; i < 300; ++i) {
        const Scene scene = maker.Random(160, 80, maker.Int(40, 320), maker.Int(30, 240));
        const Outcome outcome = Compare(scene);
        if (HasFailure()) return;
        errors += !outcome.error.empty();
        drawn += outcome.error.empty() && outcome.counts.visible > 0;
        probed += outcome.probedWrites > 0;
    }
    // The mix must hold both kinds of run, and probes that found writes, or the comparison
    // proves little.
    EXPECT_GT(errors, 15);
    EXPECT_GT(drawn, 110);
    EXPECT_GT(probed, 100) << drawn << " drawn";
}

TEST(RenderDifferential, RandomScenesInTheFullView) {
    SceneMaker maker(77);
    for (int i = 0; i < 6; ++i) {
        const Scene scene = maker.Random(400, 200, 1024, 768);
        Compare(scene);
        if (HasFailure()) return;
    }
}

TEST(RenderDifferential, InterruptedPasses) {
    SceneMaker maker(4242);
    int nested = 0;
    for (int i = 0; i < 50; ++i) {
        // Some wide enough for the second core to take rows.
        Scene scene = maker.Random(maker.Chance(0.5) ? 600 : 120, 120, maker.Int(60, 300), maker.Int(40, 200));
        scene.height = scene.texture.Height() + maker.Int(0, 1) * 60;  // enough rows to reach a refresh
        maker.Interrupt(scene, 120, 120);
        scene.description = SceneMaker::Describe(scene);
        const Outcome outcome = Compare(scene);
        if (HasFailure()) return;
        nested += scene.interruption.nestedPass;
        (void)outcome;
    }
    EXPECT_GT(nested, 20);
}

// Half-integer pixel offsets put whole pole rows on rounding ties, and a view from above a
// pole with an odd number of rows puts a row on the rim: the exact rounding must decide.
TEST(RenderDifferential, RoundingTiesAndTheRim) {
    SceneMaker maker(9);
    for (int i = 0; i < 40; ++i) {
        Scene scene;
        scene.viewWidth = 2 * maker.Int(40, 300) + 1;
        scene.viewHeight = 2 * maker.Int(30, 200) + 1;
        const double halfWidth = maker.Int(1, 4) * 0.5;
        scene.texts.X1 = SceneMaker::Text(-halfWidth);
        scene.texts.X2 = SceneMaker::Text(halfWidth);
        scene.freeY2 = true;
        scene.texts.Y1 = SceneMaker::Text(-halfWidth);
        scene.y2 = halfWidth;
        scene.texts.AlfaView = SceneMaker::Text(maker.Int(1, 8) * 45.0);
        scene.texts.BetaView = SceneMaker::Text(maker.Chance(0.5) ? 90.0 : maker.Int(1, 7) * 22.5);
        scene.texts.AlfaLight = SceneMaker::Text(maker.Int(0, 8) * 45.0);
        scene.texts.BetaLight = SceneMaker::Text(maker.Int(-2, 2) * 45.0);
        scene.texture = maker.Texture(maker.Int(8, 300), 2 * maker.Int(2, 80) + 1);
        scene.width = scene.texture.Width();
        scene.height = scene.texture.Height();
        scene.background = maker.Noise(scene.viewWidth, scene.viewHeight);
        scene.description = SceneMaker::Describe(scene);
        Compare(scene);
        if (HasFailure()) return;
    }
}

// Sweep limits near the largest double: the accumulated longitude or latitude overflows in
// the middle of the sweep, and the pass must end there, after the same pixels.
TEST(RenderDifferential, AccumulatedAnglesThatOverflow) {
    SceneMaker maker(1e3);
    struct Limits {
        double phiStart, phiEnd, thetaStart, thetaEnd;
    };
    // Latitudes 2^1022, 2^1023 and 1.5 · 2^1023, all exact; the next sum is 2^1024.
    for (const Limits limits :
         {Limits{0, 6.283185307179586, std::ldexp(1.0, 1022), 1.5 * std::ldexp(1.0, 1023)},
          Limits{std::ldexp(1.0, 1022), 1.5 * std::ldexp(1.0, 1023), -1.5707963267948966, 1.5707963267948966}}) {
        Scene scene;
        scene.ownLimits = true;
        scene.phiStart = limits.phiStart;
        scene.phiEnd = limits.phiEnd;
        scene.thetaStart = limits.thetaStart;
        scene.thetaLimit = limits.thetaEnd;
        scene.texture = maker.Texture(3, 3);  // longitude and latitude steps of 2^1022
        scene.width = 3;
        scene.height = 3;
        scene.background = maker.Noise(1024, 768);
        scene.description = SceneMaker::Describe(scene);
        const Outcome outcome = Compare(scene);
        EXPECT_EQ(outcome.error, kOverflow);
        EXPECT_GT(outcome.counts.texels, 0);
    }
}

TEST(RenderDifferential, FullSizeTextureWithThePanelDefaults) {
    SceneMaker maker(2048);
    Scene scene;
    scene.texture = maker.Texture(2048, 1024);
    scene.width = 2048;
    scene.height = 1024;
    scene.background = maker.Noise(1024, 768);
    scene.description = SceneMaker::Describe(scene);
    const Outcome outcome = Compare(scene);
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.counts.rows, 1024);
}

TEST(RenderDifferential, FullSizeTextureFromAnotherSide) {
    SceneMaker maker(4096);
    Scene scene;
    scene.texts.AlfaView = "222.5";
    scene.texts.BetaView = "-35";
    scene.texts.D = "3.5";
    scene.texts.AlfaLight = "250";
    scene.texts.BetaLight = "-20";
    scene.texts.X1 = "-3";
    scene.texts.X2 = "1.5";
    scene.texture = maker.Texture(1100, 400);
    scene.width = 1100;
    scene.height = 400;
    scene.background = maker.Noise(1024, 768);
    scene.description = SceneMaker::Describe(scene);
    Compare(scene);
}

// Views chosen by hand, each a whole picture over a texture of many kinds of texel.
struct ChosenView {
    const char* name;
    int width, height;  // of the texture
    ParameterTexts texts;
};

ParameterTexts FromAnotherSide() {
    ParameterTexts side;
    side.AlfaView = "200";
    side.BetaView = "-35";
    side.D = "7";
    side.AlfaLight = "170";
    side.BetaLight = "-20";
    side.X1 = "-3";
    side.X2 = "3.5";
    side.Y1 = "-2.2";
    return side;
}

ParameterTexts EyeCloseAbove() {
    ParameterTexts close;
    close.AlfaView = "300";
    close.BetaView = "80";
    close.D = "2.5";
    return close;
}

class ChosenViews : public testing::TestWithParam<ChosenView> {};

TEST_P(ChosenViews, DrawTheLiteralPassesPicture) {
    const auto& c = GetParam();
    Scene scene;
    scene.texts = c.texts;
    scene.texture = Filled(c.width, c.height, TexturePattern);
    scene.width = c.width;
    scene.height = c.height;
    scene.background = Filled(1024, 768, BackgroundPattern);
    scene.description = SceneMaker::Describe(scene);
    const Outcome outcome = Compare(scene);
    EXPECT_EQ(outcome.error, "");
}

INSTANTIATE_TEST_SUITE_P(RenderDifferential, ChosenViews,
                         testing::Values(ChosenView{"PanelDefaults", 1100, 60, {}},
                                         ChosenView{"AnotherSide", 1500, 333, FromAnotherSide()},
                                         ChosenView{"EyeCloseAbove", 1200, 100, EyeCloseAbove()},
                                         ChosenView{"NarrowTexture", 640, 320, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace terrella
