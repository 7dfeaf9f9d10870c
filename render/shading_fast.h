#pragma once
// The fast form of the shading (see shading.h): the same steps in double arithmetic,
// answering only where it can prove that the exact steps give the same bytes. Each of its
// decisions (the sign of CosEye, the single-precision Intensity, the light curves) is taken
// only when the double value lies farther from the decision's boundary than the margin of
// fast_margins.h; otherwise it says so, and the caller runs ShadeExact.
// bench/light_curve_check.cpp proves the fast light curves over every float.
#include <emmintrin.h>

#include <cmath>
#include <cstdint>

#include "render/fast_margins.h"
#include "render/shading.h"

namespace terrella {

// Per eye and light: what the fast form needs besides the point.
struct FastShadingSetup {
    TVector eye, light;
    double lightLength = 1;  // VecLength(light) as the exact steps compute it
    TVector halfLight;       // light / lightLength / 2: the start Intensity is −P · halfLight
    double eyeMargin = 0;    // margin on the eye-side dot product
    bool fast = false;       // false: the fast form always defers to the exact steps

    static FastShadingSetup For(TVector eye, TVector light) {
        using namespace margin;
        FastShadingSetup s;
        s.eye = eye;
        s.light = light;
        s.lightLength = TDraw3D::VecLength(light);
        const double eyeSize = std::fabs(eye.x) + std::fabs(eye.y) + std::fabs(eye.z);
        // A huge eye can overflow the exact dot products; those raise, so leave them to
        // the exact steps. The light must be about unit length for the bounds.
        s.fast = eyeSize < kEyeSizeLimit && s.lightLength > kLightLengthLow && s.lightLength < kLightLengthHigh;
        s.eyeMargin = kEyeSideMargin * (eyeSize + kEyeSideSlack);
        const double scale = 0.5 / s.lightLength;
        s.halfLight = {light.x * scale, light.y * scale, light.z * scale};
        return s;
    }
};

// √x of a non-negative x without the library's test for a negative one.
inline double RootOf(double x) { return _mm_cvtsd_f64(_mm_sqrt_sd(_mm_setzero_pd(), _mm_set_sd(x))); }

// Land: 1.15 · |k|^1.5 rounded to single, where k is the single-precision start Intensity.
// x·√x stands for the power except within the curve margin of a midpoint between two
// floats, where the power itself decides; equal to the exact form for every float in [0, 1].
inline float LandIntensityFast(float k) {
    using margin::kCurveMargin;
    const double x = std::fabs(double(k));
    const double root = RootOf(x);
    // 1.15 · x · √x less and more the margin: both round to one float, or the power decides.
    const float f = float((1.15 * (1 - kCurveMargin) * x) * root);
    if (float((1.15 * (1 + kCurveMargin) * x) * root) == f) [[likely]]
        return f;
    return float(1.15L * powl(fabsl(Extended(k)), 1.5L));
}

// Water with k < 0, as WaterIntensityExact.
inline float WaterIntensityFast(float k) {
    using namespace margin;
    const double kd = k;
    // Where the factor is exactly 1, a square root rounded twice (64 then 24 bits) is
    // rounded once.
    const double root = RootOf(-kd);
    if (kd >= kWaterFactorIsOne) [[likely]]
        return float(root);
    if (kd >= kWaterFactorNearOne) {
        // The factor lies in [1, 1 + 5.1e-13]: √|k| decides unless it lies that near a
        // midpoint between two floats.
        const float f = float(root * (1 - kCurveMargin));
        if (float(root * (1 + kWaterFactorMargin)) == f) return f;
        return WaterIntensityExact(k);
    }
    // 1 − k² is exact in double: k² has 48 bits and lies in [0.7, 1].
    const double angle = std::atan(std::sqrt(1 - kd * kd) / kd);
    const float waterAngle = float(angle * (1 - kCurveMargin));
    if (float(angle * (1 + kCurveMargin)) != waterAngle) return WaterIntensityExact(k);
    const double a = waterAngle;
    const double y = root * (1 + 9 * std::exp(-150 * (a * a)));
    const float f = float(y * (1 - kCurveMargin));
    if (float(y * (1 + kCurveMargin)) != f) return WaterIntensityExact(k);
    return f;
}

// The shading from two numbers: `eyeSide`, Dot(−P, Eye − P) give or take s.eyeMargin / 10,
// and `cosine`, the start Intensity before rounding give or take 2e-15 · (1 + |cosine|).
// Returns false, the colour untouched, when the exact steps must decide.
TERRELLA_INLINE_SHADING bool ShadeFastFrom(double eyeSide, double cosine, const FastShadingSetup& s, std::uint8_t& red,
                                           std::uint8_t& green, std::uint8_t& blue) {
    if (!s.fast) return false;
    // CosEye matters only by its sign, which is that of Dot(−P, Eye − P).
    if (!(std::fabs(eyeSide) > s.eyeMargin)) return false;
    const double cosineMargin = margin::kCosineMargin * (1 + std::fabs(cosine));
    float k = float(cosine - cosineMargin);
    if (float(cosine + cosineMargin) != k) return false;

    const bool sameSide = k > 0 ? eyeSide > 0 : eyeSide < 0;
    if (!sameSide) {
        // Black stays black whatever the light curve gives: 0 · k is 0 in every branch.
        red = green = blue = 0;
        return true;
    }
    if (!IsWater(red, green, blue))
        k = LandIntensityFast(k);
    else if (k < 0)
        k = WaterIntensityFast(k);
    ScaleColour(k, red, green, blue);
    return true;
}

// ShadeFastFrom's decisions for two points at once, before their colours are known: the
// eye-side and cosine tests, the single-precision start Intensity k, which side of the
// touching plane, and both light curves the colour may take (land, and water from
// kWaterFactorIsOne up). FinishShadeFast completes one point from them with its colour: the
// same bytes as ShadeFastFrom, and false where that returns false.
struct FastShadingPoint {
    double k, land, water;  // floats, held as doubles
    int flags;              // kSure, kSameSide, kLandSure
    static constexpr int kSure = 1, kSameSide = 2, kLandSure = 4;
};
inline void ShadeFastPair(__m128d eyeSide, __m128d cosine, const FastShadingSetup& s, FastShadingPoint* two) {
    using namespace margin;
    const __m128d sign = _mm_set1_pd(-0.0), zero = _mm_setzero_pd();
    const auto single = [](__m128d v) { return _mm_cvtps_pd(_mm_cvtpd_ps(v)); };
    const __m128d eyeSure = _mm_cmpgt_pd(_mm_andnot_pd(sign, eyeSide), _mm_set1_pd(s.eyeMargin));
    const __m128d cosineMargin =
        _mm_mul_pd(_mm_set1_pd(kCosineMargin), _mm_add_pd(_mm_set1_pd(1), _mm_andnot_pd(sign, cosine)));
    const __m128d k = single(_mm_sub_pd(cosine, cosineMargin));
    const __m128d cosineSure = _mm_cmpeq_pd(single(_mm_add_pd(cosine, cosineMargin)), k);
    const int sure = s.fast ? _mm_movemask_pd(_mm_and_pd(eyeSure, cosineSure)) : 0;
    const __m128d lit = _mm_cmpgt_pd(k, zero);
    const int sameSide = _mm_movemask_pd(
        _mm_or_pd(_mm_and_pd(lit, _mm_cmpgt_pd(eyeSide, zero)), _mm_andnot_pd(lit, _mm_cmplt_pd(eyeSide, zero))));
    // LandIntensityFast's x · √x with its margin.
    const __m128d x = _mm_andnot_pd(sign, k), root = _mm_sqrt_pd(x);
    constexpr double kLow = 1.15 * (1 - kCurveMargin), kHigh = 1.15 * (1 + kCurveMargin);
    const __m128d land = single(_mm_mul_pd(_mm_mul_pd(_mm_set1_pd(kLow), x), root));
    const int landSure =
        _mm_movemask_pd(_mm_cmpeq_pd(single(_mm_mul_pd(_mm_mul_pd(_mm_set1_pd(kHigh), x), root)), land));
    // WaterIntensityFast where the factor is exactly 1: √|k| rounded once.
    const __m128d water = single(root);
    _mm_storel_pd(&two[0].k, k);
    _mm_storeh_pd(&two[1].k, k);
    _mm_storel_pd(&two[0].land, land);
    _mm_storeh_pd(&two[1].land, land);
    _mm_storel_pd(&two[0].water, water);
    _mm_storeh_pd(&two[1].water, water);
    for (int lane = 0; lane < 2; ++lane)
        two[lane].flags = (sure >> lane & 1) * FastShadingPoint::kSure +
                          (sameSide >> lane & 1) * FastShadingPoint::kSameSide +
                          (landSure >> lane & 1) * FastShadingPoint::kLandSure;
}
// One point so decided, with its colour.
TERRELLA_INLINE_SHADING bool FinishShadeFast(const FastShadingPoint& point, std::uint8_t& red, std::uint8_t& green,
                                             std::uint8_t& blue) {
    if (!(point.flags & FastShadingPoint::kSure)) return false;
    if (!(point.flags & FastShadingPoint::kSameSide)) {
        red = green = blue = 0;
        return true;
    }
    float k = float(point.k);
    if (!IsWater(red, green, blue))
        k = point.flags & FastShadingPoint::kLandSure ? float(point.land) : LandIntensityFast(k);
    else if (k < 0)
        k = k >= margin::kWaterFactorIsOne ? float(point.water) : WaterIntensityFast(k);
    ScaleColour(k, red, green, blue);
    return true;
}

// The point (px, py, pz) may differ from the exact one by 1e-15 in each component.
inline bool ShadeFast(double px, double py, double pz, const FastShadingSetup& s, std::uint8_t& red,
                      std::uint8_t& green, std::uint8_t& blue) {
    const double eyeSide = (-px) * (s.eye.x - px) + (-py) * (s.eye.y - py) + (-pz) * (s.eye.z - pz);
    // Dot(−P, Light) / |P| / |Light| with |P| = 2 to within 5e-16.
    const double cosine = (-px) * s.halfLight.x + (-py) * s.halfLight.y + (-pz) * s.halfLight.z;
    return ShadeFastFrom(eyeSide, cosine, s, red, green, blue);
}

}  // namespace terrella
