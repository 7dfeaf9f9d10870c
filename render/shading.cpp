#include "render/shading.h"

#include <cmath>

#include "render/shading_kernel.h"

namespace terrella {
namespace {

// A water texel is bluer than it is red and than it is green; everything else, black
// included, is land.
bool IsWater(std::uint8_t red, std::uint8_t green, std::uint8_t blue) { return blue > red && blue > green; }

std::uint8_t Byte(std::int32_t value) { return static_cast<std::uint8_t>(value); }

}  // namespace

float WaterIntensityExact(float intensity) {
    const Extended k = intensity;
    const float water_angle = StoreSingle(atanl(Divide(Sqrt(1 - k * k), k)));
    // A bright spot where the light falls straight onto the water.
    const Extended water_factor = 1 + 9 * expl(-150 * (Extended(water_angle) * water_angle));
    return StoreSingle(Sqrt(fabsl(k)) * water_factor);
}

void ShadeExact(TVector p, TVector eye, TVector light, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue,
                TVector& toCentre, TVector& toEye) {
    toCentre = {-p.x, -p.y, -p.z};
    TDraw3D::VecDiff(p, eye, toEye);
    // CosEye, Intensity and WaterAngle are single precision: each step works with the
    // rounded value, and the rounding shows in the bytes.
    const float cos_eye = StoreSingle(TDraw3D::CosAngle(toCentre, toEye));
    float intensity = StoreSingle(TDraw3D::CosAngle(toCentre, light));

    // The colour survives only where the eye and the light are on the same side of the
    // plane that touches the globe at P.
    const bool same_side = intensity > 0 ? cos_eye > 0 : cos_eye < 0;
    if (!same_side) red = green = blue = 0;

    if (!IsWater(red, green, blue)) {
        intensity = StoreSingle(1.15L * powl(fabsl(intensity), 1.5L));
    } else if (intensity < 0) {
        intensity = WaterIntensityExact(intensity);
    }

    const Extended k = intensity;
    if (red * k > 255) {
        red = green = blue = 255;
    } else if (blue * k > 255) {
        // Saturated blue turns to a pale blue rather than being cut.
        const Extended q = Divide(255, blue * k);
        red = Byte(Trunc(255 - q * 188));
        green = Byte(Trunc(255 - q * 60));
        blue = 255;
    } else {
        red = Byte(Trunc(red * k));
        const std::int32_t g = Trunc(green * k);
        green = Byte(g > 255 ? 255 : g);  // a bright land green can pass 255 alone
        blue = Byte(Trunc(blue * k));
    }
}

void ShadePoint(TDraw3D& view, ShadingVectors& vectors) {
    vectors.ToCentre = {-view.P.x, -view.P.y, -view.P.z};
    TDraw3D::VecDiff(view.P, view.Eye, vectors.ToEye);
    const ShadingSetup setup = ShadingSetup::For(view.Eye, view.Light);
    if (ShadeFast(view.P.x, view.P.y, view.P.z, setup, view.Red, view.Green, view.Blue)) return;
    ShadeExact(view.P, view.Eye, view.Light, view.Red, view.Green, view.Blue, vectors.ToCentre, vectors.ToEye);
}

}  // namespace terrella
