#pragma once
// The shading of one point in two forms. ShadeExact follows the steps as written, every
// expression in long double. ShadeFast does the same in double arithmetic and answers only
// where it can prove that the exact steps give the same bytes: each of its decisions (the
// sign of CosEye, the single-precision Intensity) is taken only when the double value lies
// farther from the decision's boundary than the worst difference between the two forms.
// Otherwise it says so, and the caller runs ShadeExact. The render pass and ShadePoint
// both use the pair; bench/light_curve_check.cpp proves the light curves over every float.
#include <emmintrin.h>

#include <cmath>
#include <cstdint>

#include "view/draw3d.h"

namespace terrella {

// The literal shading of the point p, in place on the colour. Stores the working vectors.
void ShadeExact(TVector p, TVector eye, TVector light, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue,
                TVector& toCentre, TVector& toEye);

// Per eye and light: what ShadeFast needs besides the point.
struct ShadingSetup {
    TVector eye, light;
    double light_length = 1;  // VecLength(light) as the exact steps compute it
    TVector half_light;       // light / light_length / 2: the start Intensity is −P · half_light
    double eye_margin = 0;    // bound on the error of the eye-side dot product
    bool fast = false;        // false: ShadeFast always defers to ShadeExact

    static ShadingSetup For(TVector eye, TVector light) {
        ShadingSetup s;
        s.eye = eye;
        s.light = light;
        s.light_length = TDraw3D::VecLength(light);
        const double eye_size = std::fabs(eye.x) + std::fabs(eye.y) + std::fabs(eye.z);
        // A huge eye can overflow the exact dot products; those raise, so leave them to
        // the exact steps. The light must be about unit length for the bounds below.
        s.fast = eye_size < 1e100 && s.light_length > 0.5 && s.light_length < 2;
        s.eye_margin = 1e-13 * (eye_size + 3);
        const double scale = 0.5 / s.light_length;
        s.half_light = {light.x * scale, light.y * scale, light.z * scale};
        return s;
    }
};

// √x of a non-negative x without the library's test for a negative one.
inline double RootOf(double x) { return _mm_cvtsd_f64(_mm_sqrt_sd(_mm_setzero_pd(), _mm_set_sd(x))); }

// A water texel is bluer than it is red and than it is green; everything else, black
// included, is land.
inline bool IsWater(std::uint8_t red, std::uint8_t green, std::uint8_t blue) { return blue > red && blue > green; }

// Land: 1.15 · |k|^1.5 rounded to single, where k is the single-precision start Intensity.
// x·√x stands for the power except within 1e-13 of a midpoint between two floats, where
// the power itself decides; equal to the exact form for every float in [0, 1].
inline float LandIntensity(float k) {
    const double x = std::fabs(double(k));
    const double root = RootOf(x);
    // 1.15 · x · √x less and more 1e-13 of itself: both round to one float, or the power decides.
    const float f = float((1.15 * (1 - 1e-13) * x) * root);
    if (float((1.15 * (1 + 1e-13) * x) * root) == f) [[likely]]
        return f;
    return float(1.15L * powl(fabsl(Extended(k)), 1.5L));
}

// Water with k < 0: √|k| · (1 + 9 · e^(−150 · WaterAngle²)) rounded to single, WaterAngle
// being arctan(√(1 − k²) / k) rounded to single.
float WaterIntensityExact(float k);
inline float WaterIntensity(float k) {
    const double kd = k;
    // Beyond 33° from the light 9 · e^(−150 · WaterAngle²) < 2^-64: the factor is exactly 1
    // even in long double, and a square root rounded twice (64 then 24 bits) is rounded once.
    const double root = RootOf(-kd);
    if (kd >= -0.84) [[likely]]
        return float(root);
    if (kd >= -0.9) {
        // Up to 0.9 (WaterAngle beyond 0.451) the factor lies in [1, 1 + 5.1e-13]: √|k|
        // decides unless it lies that near a midpoint between two floats.
        const float f = float(root * (1 - 1e-13));
        if (float(root * (1 + 1e-12)) == f) return f;
        return WaterIntensityExact(k);
    }
    // 1 − k² is exact in double: k² has 48 bits and lies in [0.7, 1].
    const double angle = std::atan(std::sqrt(1 - kd * kd) / kd);
    const float water_angle = float(angle * (1 - 1e-13));
    if (float(angle * (1 + 1e-13)) != water_angle) return WaterIntensityExact(k);
    const double a = water_angle;
    const double y = root * (1 + 9 * std::exp(-150 * (a * a)));
    const float f = float(y * (1 - 1e-13));
    if (float(y * (1 + 1e-13)) != f) return WaterIntensityExact(k);
    return f;
}

// Step 9, scaling by k. The channel times a single-precision k is exact in double (8 + 24
// bits), so the tests and truncations below are the exact ones; only the pale blue needs
// the long-double quotient.
inline void ScaleColour(float k, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) {
    const double kd = k;
    if (red * kd > 255) {
        red = green = blue = 255;
    } else if (blue * kd > 255) {
        const Extended q = Divide(255, blue * Extended(k));
        red = std::uint8_t(Trunc(255 - q * 188));
        green = std::uint8_t(Trunc(255 - q * 60));
        blue = 255;
    } else {
        red = std::uint8_t(int(red * kd));
        const int g = int(green * kd);
        green = std::uint8_t(g > 255 ? 255 : g);  // a bright land green can pass 255 alone
        blue = std::uint8_t(int(blue * kd));
    }
}

// The shading from two numbers: `eyeSide`, Dot(−P, Eye − P) give or take s.eye_margin / 10,
// and `cosine`, the start Intensity before rounding give or take 2e-15 · (1 + |cosine|).
// Returns false, the colour untouched, when the exact steps must decide.
inline bool ShadeFastFrom(double eyeSide, double cosine, const ShadingSetup& s, std::uint8_t& red,
                          std::uint8_t& green, std::uint8_t& blue) {
    if (!s.fast) return false;
    // CosEye matters only by its sign, which is that of Dot(−P, Eye − P).
    if (!(std::fabs(eyeSide) > s.eye_margin)) return false;
    const double margin = 2e-14 * (1 + std::fabs(cosine));
    float k = float(cosine - margin);
    if (float(cosine + margin) != k) return false;

    const bool same_side = k > 0 ? eyeSide > 0 : eyeSide < 0;
    if (!same_side) {
        // Black stays black whatever the light curve gives: 0 · k is 0 in every branch.
        red = green = blue = 0;
        return true;
    }
    if (!IsWater(red, green, blue))
        k = LandIntensity(k);
    else if (k < 0)
        k = WaterIntensity(k);
    ScaleColour(k, red, green, blue);
    return true;
}

// The point (px, py, pz) may differ from the exact one by 1e-15 in each component.
inline bool ShadeFast(double px, double py, double pz, const ShadingSetup& s, std::uint8_t& red,
                      std::uint8_t& green, std::uint8_t& blue) {
    const double eye_side = (-px) * (s.eye.x - px) + (-py) * (s.eye.y - py) + (-pz) * (s.eye.z - pz);
    // Dot(−P, Light) / |P| / |Light| with |P| = 2 to within 5e-16.
    const double cosine = (-px) * s.half_light.x + (-py) * s.half_light.y + (-pz) * s.half_light.z;
    return ShadeFastFrom(eye_side, cosine, s, red, green, blue);
}

}  // namespace terrella
