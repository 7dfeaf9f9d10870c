#pragma once
// A fast arctangent for the inverse pass, which decides from it only where a margin proves
// the long-double angle would decide the same (inverse_pass.cpp). Two angles at a time, in
// SSE2 (the page's compiler maps it onto WebAssembly's SIMD).
#include <emmintrin.h>

#include <cmath>

#include "numeric/checked.h"

namespace terrella {

// Two lanes, each in [0, 2^31), truncated to integers. One conversion a lane: the page's
// compiler has no instruction for SSE2's two-lane conversion and calls the library per lane.
inline void TruncatePair(__m128d v, int& first, int& second) {
    first = int(_mm_cvtsd_f64(v));
    second = int(_mm_cvtsd_f64(_mm_unpackhi_pd(v, v)));
}

// atan of t in [0, 1] from its cubic Taylor polynomial about the nearest c = k/256, whose
// coefficients a table holds: |t - c| <= 1/512, and the fourth derivative of atan stays below
// 12 in size, so the remainder is below 12/24 · 512^-4 < 1e-11. No division but t's own.
class FastArcTangent {
public:
    static constexpr double kHalfPi = 1.5707963267948966;
    static constexpr double kPi = 3.141592653589793;

    FastArcTangent() {
        for (int k = 0; k <= kSteps; ++k) {
            const Extended c = Extended(k) / kSteps, q = 1 / (1 + c * c);
            at_[k] = {double(atanl(c)), double(q), double(-c * q * q), double((3 * c * c - 1) * q * q * q / 3)};
        }
    }

    // atan2(y, x) of two pairs, each within 1e-11, in (-π, π]. A lane whose x and y are both
    // zero, or tiny (below 1e-300), or not numbers, gives a number of no meaning: the caller
    // leaves those to the exact steps.
    __m128d operator()(__m128d y, __m128d x) const {
        const __m128d sign = _mm_set1_pd(-0.0);
        const __m128d ax = _mm_andnot_pd(sign, x), ay = _mm_andnot_pd(sign, y);
        const __m128d steep = _mm_cmpgt_pd(ay, ax);
        // min / max is ay / ax or, where steep, ax / ay; a lane of 0 / 0 (NaN) takes 1.
        const __m128d t = _mm_min_pd(_mm_div_pd(_mm_min_pd(ax, ay), _mm_max_pd(ax, ay)), _mm_set1_pd(1.0));
        int k0, k1;
        TruncatePair(_mm_add_pd(_mm_mul_pd(t, _mm_set1_pd(kSteps)), _mm_set1_pd(0.5)), k0, k1);
        const __m128d h = _mm_sub_pd(t, _mm_mul_pd(_mm_set_pd(k1, k0), _mm_set1_pd(1.0 / kSteps)));
        const Coefficients& first = at_[k0];
        const Coefficients& second = at_[k1];
        const __m128d f01 = _mm_load_pd(&first.a0), s01 = _mm_load_pd(&second.a0);
        const __m128d f23 = _mm_load_pd(&first.a2), s23 = _mm_load_pd(&second.a2);
        const __m128d a0 = _mm_unpacklo_pd(f01, s01), a1 = _mm_unpackhi_pd(f01, s01);
        const __m128d a2 = _mm_unpacklo_pd(f23, s23), a3 = _mm_unpackhi_pd(f23, s23);
        __m128d r = _mm_add_pd(a0, _mm_mul_pd(h, _mm_add_pd(a1, _mm_mul_pd(h, _mm_add_pd(a2, _mm_mul_pd(h, a3))))));
        r = Select(steep, _mm_sub_pd(_mm_set1_pd(kHalfPi), r), r);
        r = Select(_mm_cmplt_pd(x, _mm_setzero_pd()), _mm_sub_pd(_mm_set1_pd(kPi), r), r);
        return Select(_mm_cmplt_pd(y, _mm_setzero_pd()), _mm_xor_pd(sign, r), r);
    }

private:
    static constexpr int kSteps = 256;
    struct alignas(16) Coefficients {
        double a0, a1, a2, a3;
    };
    Coefficients at_[kSteps + 1];

    static __m128d Select(__m128d mask, __m128d yes, __m128d no) {
        return _mm_or_pd(_mm_and_pd(mask, yes), _mm_andnot_pd(mask, no));
    }
};

}  // namespace terrella
