#pragma once
// Steps 1 to 4 of the inverse mapping (inverse_mapping.h) for the fast pass (inverse_pass.cpp),
// a stretch of a row at a time and two pixels at once in SSE2, with the two numbers the fast
// shading starts from.
#include <emmintrin.h>

#include <algorithm>
#include <vector>

#include "render/fast_arctangent.h"
#include "render/inverse_steps.h"
#include "render/shading_fast.h"

namespace terrella {

// Steps 1 to 4 for a stretch of at most kStretch columns of a row, two pixels at a time: the
// point P exactly as VisiblePoint forms it (the same operations in the same order), the fast
// angles, ShadeFast's eye side and cosine (its very expressions) and the shading's decisions
// from them (ShadeFastPair). The stretch's values
// lie at 0, 1, ... from its first column, so that they stay in the first-level cache.
struct RowPoints {
    static constexpr int kStretch = 128;

    std::vector<double> planeX;  // step 1's x of every column, and one to spare
    alignas(16) double x[kStretch + 1], y[kStretch + 1], z[kStretch + 1];
    alignas(16) double phi[kStretch + 1], theta[kStretch + 1];
    alignas(16) double eyeSide[kStretch + 1], cosine[kStretch + 1];
    FastShadingPoint shading[kStretch + 1];
    bool inside[kStretch + 1];

    const FastArcTangent arcTangent;

    RowPoints(const InverseFrame& frame, int viewWidth) : planeX(std::size_t(std::max(viewWidth, 0)) + 1) {
        for (int c = 0; c < viewWidth; ++c) planeX[std::size_t(c)] = frame.PlaneX(c);
    }

    // Columns from..to (at most kStretch of them; to + 1 is computed too, and ignored) at the
    // picture-plane ordinate py.
    void Fill(const InverseFrame& f, const FastShadingSetup& s, double py, int from, int to) {
        const __m128d four = _mm_set1_pd(4), y2 = _mm_set1_pd(py * py);
        const __m128d vx = _mm_set1_pd(f.v.x * py), vy = _mm_set1_pd(f.v.y * py), vz = _mm_set1_pd(f.v.z * py);
        const __m128d ux = _mm_set1_pd(f.u.x), uy = _mm_set1_pd(f.u.y), uz = _mm_set1_pd(f.u.z);
        const __m128d nx = _mm_set1_pd(f.normal.x), ny = _mm_set1_pd(f.normal.y), nz = _mm_set1_pd(f.normal.z);
        const __m128d ex = _mm_set1_pd(s.eye.x), ey = _mm_set1_pd(s.eye.y), ez = _mm_set1_pd(s.eye.z);
        const __m128d lx = _mm_set1_pd(s.halfLight.x), ly = _mm_set1_pd(s.halfLight.y), lz = _mm_set1_pd(s.halfLight.z);
        const __m128d twoPi = _mm_set1_pd(2 * FastArcTangent::kPi), sign = _mm_set1_pd(-0.0);
        for (int c = from; c <= to; c += 2) {
            const std::size_t k = std::size_t(c - from);
            const __m128d px = _mm_loadu_pd(&planeX[std::size_t(c)]);
            const __m128d sum = _mm_add_pd(_mm_mul_pd(px, px), y2);
            const __m128d in = _mm_cmple_pd(sum, four);
            const __m128d h = _mm_sqrt_pd(_mm_max_pd(_mm_sub_pd(four, sum), _mm_setzero_pd()));
            const __m128d x0 = _mm_add_pd(_mm_add_pd(_mm_mul_pd(ux, px), vx), _mm_mul_pd(nx, h));
            const __m128d y0 = _mm_add_pd(_mm_add_pd(_mm_mul_pd(uy, px), vy), _mm_mul_pd(ny, h));
            const __m128d z0 = _mm_add_pd(_mm_add_pd(_mm_mul_pd(uz, px), vz), _mm_mul_pd(nz, h));
            _mm_store_pd(&x[k], x0);
            _mm_store_pd(&y[k], y0);
            _mm_store_pd(&z[k], z0);
            // ShadeFast's two numbers, from −P.
            const __m128d mx = _mm_xor_pd(x0, sign), my = _mm_xor_pd(y0, sign), mz = _mm_xor_pd(z0, sign);
            _mm_store_pd(&eyeSide[k],
                         _mm_add_pd(_mm_add_pd(_mm_mul_pd(mx, _mm_sub_pd(ex, x0)), _mm_mul_pd(my, _mm_sub_pd(ey, y0))),
                                    _mm_mul_pd(mz, _mm_sub_pd(ez, z0))));
            _mm_store_pd(&cosine[k],
                         _mm_add_pd(_mm_add_pd(_mm_mul_pd(mx, lx), _mm_mul_pd(my, ly)), _mm_mul_pd(mz, lz)));
            const int mask = _mm_movemask_pd(in);
            inside[k] = (mask & 1) != 0;
            inside[k + 1] = (mask & 2) != 0;
        }
        // The angles in loops of their own: each pair's chain of square root, division and
        // polynomial is long, and short loops let the processor run several pairs at once.
        for (std::size_t k = 0; k <= std::size_t(to - from); k += 2) {
            const __m128d a = arcTangent(_mm_load_pd(&y[k]), _mm_load_pd(&x[k]));
            _mm_store_pd(&phi[k], _mm_add_pd(a, _mm_and_pd(_mm_cmplt_pd(a, _mm_setzero_pd()), twoPi)));
        }
        for (std::size_t k = 0; k <= std::size_t(to - from); k += 2) {
            const __m128d x0 = _mm_load_pd(&x[k]), y0 = _mm_load_pd(&y[k]);
            const __m128d rho = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(x0, x0), _mm_mul_pd(y0, y0)));
            _mm_store_pd(&theta[k], arcTangent(_mm_load_pd(&z[k]), rho));
        }
        for (std::size_t k = 0; k <= std::size_t(to - from); k += 2)
            ShadeFastPair(_mm_load_pd(&eyeSide[k]), _mm_load_pd(&cosine[k]), s, &shading[k]);
    }
};

}  // namespace terrella
