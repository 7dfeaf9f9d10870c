#pragma once
// Steps 1 to 4 of the inverse mapping (inverse_mapping.h) for the fast pass (inverse_pass.cpp),
// a stretch of a row at a time and two pixels at once in SSE2.
#include <emmintrin.h>

#include <algorithm>
#include <vector>

#include "render/fast_arctangent.h"
#include "render/inverse_steps.h"

namespace terrella {

// Steps 1 to 4 for a stretch of a row, two pixels at a time: the point P exactly as
// VisiblePoint forms it (the same operations in the same order), and the fast angles.
struct RowPoints {
    std::vector<double> planeX;  // step 1's x of every column, and one to spare
    std::vector<double> x, y, z, phi, theta;
    std::vector<char> inside;

    const FastArcTangent arcTangent;

    RowPoints(const InverseFrame& frame, int viewWidth)
        : planeX(std::size_t(std::max(viewWidth, 0)) + 1),
          x(planeX.size()),
          y(planeX.size()),
          z(planeX.size()),
          phi(planeX.size()),
          theta(planeX.size()),
          inside(planeX.size()) {
        for (int c = 0; c < viewWidth; ++c) planeX[std::size_t(c)] = frame.PlaneX(c);
    }

    // Columns from..to (to + 1 is computed too, and ignored) at the picture-plane ordinate py.
    void Fill(const InverseFrame& f, double py, int from, int to) {
        const __m128d four = _mm_set1_pd(4), y2 = _mm_set1_pd(py * py);
        const __m128d vx = _mm_set1_pd(f.v.x * py), vy = _mm_set1_pd(f.v.y * py), vz = _mm_set1_pd(f.v.z * py);
        const __m128d ux = _mm_set1_pd(f.u.x), uy = _mm_set1_pd(f.u.y), uz = _mm_set1_pd(f.u.z);
        const __m128d nx = _mm_set1_pd(f.normal.x), ny = _mm_set1_pd(f.normal.y), nz = _mm_set1_pd(f.normal.z);
        const __m128d twoPi = _mm_set1_pd(2 * FastArcTangent::kPi);
        for (int c = from; c <= to; c += 2) {
            const std::size_t k = std::size_t(c);
            const __m128d px = _mm_loadu_pd(&planeX[k]);
            const __m128d s = _mm_add_pd(_mm_mul_pd(px, px), y2);
            const __m128d in = _mm_cmple_pd(s, four);
            const __m128d h = _mm_sqrt_pd(_mm_max_pd(_mm_sub_pd(four, s), _mm_setzero_pd()));
            const __m128d x0 = _mm_add_pd(_mm_add_pd(_mm_mul_pd(ux, px), vx), _mm_mul_pd(nx, h));
            const __m128d y0 = _mm_add_pd(_mm_add_pd(_mm_mul_pd(uy, px), vy), _mm_mul_pd(ny, h));
            const __m128d z0 = _mm_add_pd(_mm_add_pd(_mm_mul_pd(uz, px), vz), _mm_mul_pd(nz, h));
            const __m128d a = arcTangent(y0, x0);
            const __m128d lon = _mm_add_pd(a, _mm_and_pd(_mm_cmplt_pd(a, _mm_setzero_pd()), twoPi));
            const __m128d rho = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(x0, x0), _mm_mul_pd(y0, y0)));
            _mm_storeu_pd(&x[k], x0);
            _mm_storeu_pd(&y[k], y0);
            _mm_storeu_pd(&z[k], z0);
            _mm_storeu_pd(&phi[k], lon);
            _mm_storeu_pd(&theta[k], arcTangent(z0, rho));
            const int mask = _mm_movemask_pd(in);
            inside[k] = char(mask & 1);
            inside[k + 1] = char(mask >> 1);
        }
    }
};

}  // namespace terrella
