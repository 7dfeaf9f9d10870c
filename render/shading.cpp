#include "render/shading.h"

#include <cmath>

namespace terrella {
namespace {

// A water texel is bluer than it is red and than it is green; everything else, black
// included, is land.
bool IsWater(std::uint8_t red, std::uint8_t green, std::uint8_t blue) { return blue > red && blue > green; }

std::uint8_t Byte(std::int32_t value) { return static_cast<std::uint8_t>(value); }

}  // namespace

void ShadePoint(TDraw3D& view, ShadingVectors& vectors) {
    vectors.ToCentre = {-view.P.x, -view.P.y, -view.P.z};
    TDraw3D::VecDiff(view.P, view.Eye, vectors.ToEye);
    // CosEye, Intensity and WaterAngle are single precision: each step works with the
    // rounded value, and the rounding shows in the bytes.
    const float cos_eye = StoreSingle(TDraw3D::CosAngle(vectors.ToCentre, vectors.ToEye));
    float intensity = StoreSingle(TDraw3D::CosAngle(vectors.ToCentre, view.Light));

    // The colour survives only where the eye and the light are on the same side of the
    // plane that touches the globe at P.
    const bool same_side = intensity > 0 ? cos_eye > 0 : cos_eye < 0;
    if (!same_side) view.Red = view.Green = view.Blue = 0;

    if (!IsWater(view.Red, view.Green, view.Blue)) {
        intensity = StoreSingle(1.15L * powl(fabsl(intensity), 1.5L));
    } else if (intensity < 0) {
        const Extended k = intensity;
        const float water_angle = StoreSingle(atanl(Divide(Sqrt(1 - k * k), k)));
        // A bright spot where the light falls straight onto the water.
        const Extended water_factor = 1 + 9 * expl(-150 * (Extended(water_angle) * water_angle));
        intensity = StoreSingle(Sqrt(fabsl(k)) * water_factor);
    }

    const Extended k = intensity;
    if (view.Red * k > 255) {
        view.Red = view.Green = view.Blue = 255;
    } else if (view.Blue * k > 255) {
        // Saturated blue turns to a pale blue rather than being cut.
        const Extended q = Divide(255, view.Blue * k);
        view.Red = Byte(Trunc(255 - q * 188));
        view.Green = Byte(Trunc(255 - q * 60));
        view.Blue = 255;
    } else {
        view.Red = Byte(Trunc(view.Red * k));
        const std::int32_t green = Trunc(view.Green * k);
        view.Green = Byte(green > 255 ? 255 : green);  // a bright land green can pass 255 alone
        view.Blue = Byte(Trunc(view.Blue * k));
    }
}

}  // namespace terrella
