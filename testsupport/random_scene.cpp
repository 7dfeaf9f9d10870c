/*
 * Makes seeded test inputs and picks the pixels worth checking. The RandomScenes methods that draw
 * numbers share one generator, so a scene depends on the seed and on the draws made before it;
 * adding, dropping or reordering a draw changes what follows. ProbePixels chooses pixels before
 * anything is drawn, from the globe's projected place and a generator of its own, while
 * DrawnPixels uses no random numbers and compares a finished picture with its background.
 */
#include "testsupport/random_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "numeric/error.h"

namespace terrella {

// Spreads the logarithm evenly, so equal ratios are equally likely: between 1 and 100, half the
// values fall below 10. Both bounds must be above zero.
double RandomScenes::LogUniform(double low, double high) { return std::exp(Real(std::log(low), std::log(high))); }

std::string RandomScenes::Text(double x) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", x);
    return buffer;
}

Picture RandomScenes::Texture(int width, int height) {
    Picture texture(width, height);
    const double fx = Real(1, 9), fy = Real(1, 7), shift = Real(0, 6), sea = Real(-0.6, 0.6);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = texture.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            const bool water = std::sin(fx * 6.283 * u + shift) * std::cos(fy * 3.1416 * v) + Real(-0.3, 0.3) < sea;
            int r, g, b;
            // Cases 0 to 3 take one texel in five whatever the map says. Case 2 ties blue with the
            // larger of red and green, which the strict water test in the reference pass counts as
            // land.
            switch (Int(0, 19)) {
                case 0: r = g = b = 0; break;
                case 1: r = g = b = Int(0, 255); break;
                case 2:
                    r = Int(0, 200);
                    g = Int(0, 200);
                    b = std::max(r, g);
                    break;
                case 3:
                    r = Int(0, 255);
                    g = Int(222, 255);
                    b = Int(0, 255);
                    break;
                default:
                    if (water) {
                        r = Int(0, 120);
                        g = Int(0, 160);
                        // The larger of red and green is at most 160, so the range is never empty
                        // and blue is strictly the largest. The land branch lets blue tie but not
                        // exceed.
                        b = Int(std::max(r, g) + 1, 255);
                    } else {
                        r = Int(0, 255);
                        g = Int(0, 255);
                        b = Int(0, std::max(r, g));
                    }
            }
            row[3 * x] = std::uint8_t(b);
            row[3 * x + 1] = std::uint8_t(g);
            row[3 * x + 2] = std::uint8_t(r);
        }
    }
    return texture;
}

Picture RandomScenes::Noise(int width, int height) {
    Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = picture.ScanLine(y);
        for (int x = 0; x < 3 * width; ++x) row[x] = std::uint8_t(Int(0, 255));
    }
    return picture;
}

ParameterTexts RandomScenes::Texts() {
    ParameterTexts t;
    const double x1 = Chance(0.3) ? -4.5 : Real(-8, 1);
    const double span = Chance(0.15) ? LogUniform(1e-6, 0.5) : Real(2, 12);
    t.X1 = Text(x1);
    // The second Chance is drawn only when the first fails: 5% of windows have no width and 0.95 *
    // 0.08 = 7.6% run backwards.
    t.X2 = Text(Chance(0.05) ? x1 : Chance(0.08) ? x1 - span : x1 + span);
    t.Y1 = Text(Chance(0.3) ? -2.5 : Real(-6, 1));
    const double alfa = Chance(0.1) ? Int(0, 8) * 45.0 : Chance(0.1) ? Real(-400, 800) : Real(0.001, 360);
    const double beta = Chance(0.1) ? Int(-2, 4) * 45.0 : Chance(0.1) ? Real(-200, 200) : Real(-89, 89);
    t.AlfaView = Text(alfa);
    t.BetaView = Text(beta);
    // The odds are taken in turn: 5% exactly 2, 4.75% close to the largest double, about 9% from
    // -100 to 0, the rest log-uniform.
    t.D = Text(Chance(0.05) ? 2.0 : Chance(0.05) ? 1.7e308 : Chance(0.1) ? Real(-100, 0) : LogUniform(0.5, 1e6));
    t.AlfaLight = Text(Chance(0.1) ? Int(-4, 8) * 45.0 : Real(-360, 720));
    t.BetaLight = Text(Chance(0.1) ? Int(-2, 2) * 45.0 : Real(-90, 90));
    return t;
}

std::vector<ScreenPoint> ProbePixels(const TDraw3D& inputs, int count, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    const int width = inputs.ViewPicture.Width(), height = inputs.ViewPicture.Height();
    std::vector<ScreenPoint> pixels;
    if (width < 1 || height < 1) return pixels;
    const auto anywhere = [&] {
        // Braces fix the order of the two draws, column before row, so a seed gives the same
        // pixels with any compiler.
        return ScreenPoint{std::uniform_int_distribution<int>(0, width - 1)(random),
                           std::uniform_int_distribution<int>(0, height - 1)(random)};
    };
    // The set-up only: where the globe's centre and rim fall.
    TDraw3D view = inputs;
    // When the set-up fails there is no disc to aim at, and the pixels come from the whole picture
    // instead.
    bool placed = true;
    try {
        view.SetWindow(view.X1, view.X2, view.Y1, view.Y2);
        view.SetView(view.Eye, view.AlfaView, view.BetaView, view.D);
    } catch (const Error&) {
        placed = false;
    }
    const double cx = view.OX, cy = view.OY, rx = 2 * std::fabs(view.SX), ry = 2 * std::fabs(view.SY);
    placed = placed && std::isfinite(cx) && std::isfinite(cy) && std::isfinite(rx) && std::isfinite(ry);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int tries = 0; int(pixels.size()) < count && tries < 50 * count; ++tries) {
        ScreenPoint p = anywhere();
        // Goes by pixels kept, not by tries: after three disc pixels the fourth comes from
        // anywhere. The square root spreads points evenly by area, since half the radius holds
        // only a quarter of the disc.
        if (placed && pixels.size() % 4 != 3) {
            // The disc, the centre first; its rim and poles are where many texels meet.
            const double r = pixels.empty() ? 0 : std::sqrt(unit(random)), a = 6.283185307179586 * unit(random);
            const double x = std::round(cx + r * rx * std::cos(a)), y = std::round(cy + r * ry * std::sin(a));
            // Tested while still a double, because converting an out-of-range value to int is
            // undefined.
            if (!(x >= 0 && x < width && y >= 0 && y < height)) continue;
            p = {int(x), int(y)};
        }
        if (std::find(pixels.begin(), pixels.end(), p) == pixels.end()) pixels.push_back(p);
    }
    return pixels;
}

std::vector<ScreenPoint> DrawnPixels(const Picture& drawn, const Picture& background, int count,
                                     const std::vector<ScreenPoint>& taken) {
    std::vector<ScreenPoint> pixels;
    const auto under = [&](int x, int y, int byte) -> std::uint8_t {
        return x < background.Width() && y < background.Height() ? background.ScanLine(y)[3 * x + byte] : 0xFF;
    };
    // Rows are visited in interleaved passes: with 100 rows and a count of 10, the first pass
    // takes rows 0, 10, 20 and so on, the next 1, 11, 21. A small count is thus still spread from
    // top to bottom.
    const int step = std::max(1, drawn.Height() / std::max(count, 1));
    for (int pass = 0; pass < step && int(pixels.size()) < count; ++pass)
        for (int y = pass; y < drawn.Height() && int(pixels.size()) < count; y += step)
            for (int x = (y * 7) % 5; x < drawn.Width(); x += 5) {
                const std::uint8_t* p = drawn.ScanLine(y) + 3 * x;
                const ScreenPoint pixel{x, y};
                // A texel written in the background's own colour cannot be told apart and is
                // passed over.
                if ((p[0] != under(x, y, 0) || p[1] != under(x, y, 1) || p[2] != under(x, y, 2)) &&
                    std::find(taken.begin(), taken.end(), pixel) == taken.end() &&
                    std::find(pixels.begin(), pixels.end(), pixel) == pixels.end()) {
                    pixels.push_back(pixel);
                    break;  // one a row
                }
            }
    return pixels;
}

}  // namespace terrella
