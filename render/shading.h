#pragma once
// Shading of one visible globe point: the texel colour in Red, Green, Blue becomes the
// pixel colour, with a shadow test, a land and a water light curve, and saturation.
//
// Two forms give the same bytes. The exact steps (ShadeExact) follow the shading as
// written, every expression in long double. The fast form (shading_fast.h) computes in
// double and answers only where it can prove the exact steps give the same bytes.
// ShadePoint tries the fast form and falls back on the exact steps.
#include <cstdint>

#include "view/draw3d.h"

// The fast form's colour must stay in registers. GCC inlines the shading's small functions
// by itself; Emscripten's compiler would call them with the colour's address, putting it in
// memory at every texel.
#ifdef __EMSCRIPTEN__
#define TERRELLA_INLINE_SHADING [[gnu::always_inline]] inline
#else
#define TERRELLA_INLINE_SHADING inline
#endif

namespace terrella {

// The two working vectors of the shading, reused for every point.
struct ShadingVectors {
    TVector ToCentre;  // from the surface point to the globe's centre: −P
    TVector ToEye;     // from the surface point to the eye: Eye − P
};

// Reads P, Eye and Light of `view`, rewrites its Red, Green and Blue in place.
void ShadePoint(TDraw3D& view, ShadingVectors& vectors);

// ---- The exact steps ----

// The values the exact steps computed for one point, for the inspector to show.
struct ShadingSteps {
    float cosEye = 0;     // CosEye
    float cosLight = 0;   // Intensity as it starts: the cosine towards the light
    bool lit = false;     // eye and light on the same side of the touching plane: colour kept
    bool water = false;   // the colour after the shadow test is water by the colour rule
    float intensity = 0;  // Intensity after the land or water curve: the factor k
};

// The shading of the point p, in place on the colour, step by step. Stores the working
// vectors and returns the values of the steps.
ShadingSteps ShadeExact(TVector p, TVector eye, TVector light, std::uint8_t& red, std::uint8_t& green,
                        std::uint8_t& blue, TVector& toCentre, TVector& toEye);

// Water with k < 0: √|k| · (1 + 9 · e^(−150 · WaterAngle²)) rounded to single, WaterAngle
// being arctan(√(1 − k²) / k) rounded to single.
float WaterIntensityExact(float k);

// A water texel is bluer than it is red and than it is green; everything else, black
// included, is land.
inline bool IsWater(std::uint8_t red, std::uint8_t green, std::uint8_t blue) { return blue > red && blue > green; }

// Scaling by the light factor k. A channel times a single-precision k is exact in double
// (8 + 24 bits), so the tests and truncations below are the exact ones, shared by both
// forms; only the pale blue needs the long-double quotient.
TERRELLA_INLINE_SHADING void ScaleColour(float k, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) {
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

}  // namespace terrella
