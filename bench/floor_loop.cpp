/*
 * Maps each texel of a longitude-latitude texture forward onto a sphere of radius 2 and writes its
 * shaded colour straight into the view's picture. Sines and cosines are tabled per column and per
 * row beforehand, which leaves the inner loop plain arithmetic. Nothing is cleared: pixels no
 * texel hits keep their old content, and a later texel overwrites an earlier one.
 */
#include "bench/floor_loop.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace terrella::bench {
namespace {

// One instruction: to nearest under the default rounding mode.
inline int Nearest(double x) { return _mm_cvtsd_si32(_mm_set_sd(x)); }

}  // namespace

long FloorLoop(TDraw3D& view, const Picture& texture) {
    const int width = texture.Width(), height = texture.Height();
    // Needs at least 2 columns and 2 rows, since both steps divide by the size less one.
    const double phi_step = 2 * M_PI / (width - 1), theta_step = M_PI / (height - 1);
    std::vector<double> cos_phi(width), sin_phi(width), cos_theta(height), sin_theta(height);
    for (int i = 0; i < width; ++i) {
        cos_phi[i] = 2 * std::cos(i * phi_step);
        sin_phi[i] = 2 * std::sin(i * phi_step);
    }
    for (int j = 0; j < height; ++j) {
        cos_theta[j] = std::cos(-M_PI / 2 + j * theta_step);
        sin_theta[j] = std::sin(-M_PI / 2 + j * theta_step);
    }
    const double ax = view.AxisX.X, ay = view.AxisY.X, az = view.AxisZ.X;
    const double bx = view.AxisX.Y, by = view.AxisY.Y, bz = view.AxisZ.Y;
    const double nx = view.Normal.x, ny = view.Normal.y, nz = view.Normal.z;
    const double ex = view.Eye.x, ey = view.Eye.y, ez = view.Eye.z;
    const double lx = view.Light.x, ly = view.Light.y, lz = view.Light.z;
    const double sx = view.SX, sy = view.SY, ox = view.OX, oy = view.OY;
    Picture& picture = view.ViewPicture;
    const int view_width = picture.Width(), view_height = picture.Height(), stride = picture.Stride();
    std::uint8_t* bits = picture.Bits();
    // The remainder keeps the starting column inside narrower textures: a width of 512 starts at
    // 46.
    const int first = 1070 % width;
    long visible = 0;
    for (int j = 0; j < height; ++j) {
        // j = 0 is the pole at z = -2 and takes the bottom row, so of 1024 rows it reads row 1023.
        const std::uint8_t* texels = texture.Bits() + std::size_t(height - 1 - j) * texture.Stride();
        const double ct = cos_theta[j], z = 2 * sin_theta[j];
        for (int i = 0, column = first; i < width; ++i, column = column + 1 == width ? 0 : column + 1) {
            const double x = cos_phi[i] * ct, y = sin_phi[i] * ct;
            const double qx = ax * x + ay * y + az * z, qy = bx * x + by * y + bz * z;
            // Picture rows grow downwards, hence the minus for y. A value too large for int
            // converts to INT_MIN, which the bounds test below rejects.
            const int px = Nearest(sx * qx + ox), py = Nearest(oy - sy * qy);
            if (nx * x + ny * y + nz * z <= 0) continue;
            // Counted before the bounds test, so visible texels outside the picture are included.
            ++visible;
            const std::uint8_t* t = texels + 3 * column;
            // Cosine towards the eye (its sign) and towards the light (the radius is 2).
            const double eye_side = -(x * (ex - x) + y * (ey - y) + z * (ez - z));
            const double light = -(x * lx + y * ly + z * lz) * 0.5;
            double k = 0;
            // |light| to the power 1.5, without pow: 0.25 gives 1.15 * 0.25 * 0.5 = 0.14375. If
            // the signs differ, k stays 0 and the pixel turns black.
            if ((light > 0) == (eye_side > 0)) k = 1.15 * std::fabs(light) * std::sqrt(std::fabs(light));
            if (px < 0 || px >= view_width || py < 0 || py >= view_height) continue;
            std::uint8_t* out = bits + py * stride + 3 * px;
            // Capped before the cast, as k can exceed 1: 230 * 1.15 = 264.5 becomes 255.
            out[0] = std::uint8_t(std::min(t[0] * k, 255.0));
            out[1] = std::uint8_t(std::min(t[1] * k, 255.0));
            out[2] = std::uint8_t(std::min(t[2] * k, 255.0));
        }
    }
    return visible;
}

}  // namespace terrella::bench
