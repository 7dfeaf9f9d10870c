#include "render/shading.h"

#include <cmath>

#include "render/shading_fast.h"

namespace terrella {

float WaterIntensityExact(float intensity) {
    const Extended k = intensity;
    const float waterAngle = StoreSingle(atanl(Divide(Sqrt(1 - k * k), k)));
    // A bright spot where the light falls straight onto the water.
    const Extended waterFactor = 1 + 9 * expl(-150 * (Extended(waterAngle) * waterAngle));
    return StoreSingle(Sqrt(fabsl(k)) * waterFactor);
}

ShadingSteps ShadeExact(TVector p, TVector eye, TVector light, std::uint8_t& red, std::uint8_t& green,
                        std::uint8_t& blue, TVector& toCentre, TVector& toEye) {
    ShadingSteps steps;
    toCentre = {-p.x, -p.y, -p.z};
    TDraw3D::VecDiff(p, eye, toEye);
    // CosEye, Intensity and WaterAngle are single precision: each step works with the
    // rounded value, and the rounding shows in the bytes.
    steps.cosEye = StoreSingle(TDraw3D::CosAngle(toCentre, toEye));
    steps.cosLight = StoreSingle(TDraw3D::CosAngle(toCentre, light));
    float intensity = steps.cosLight;

    // The colour survives only where the eye and the light are on the same side of the
    // plane that touches the globe at P.
    steps.lit = intensity > 0 ? steps.cosEye > 0 : steps.cosEye < 0;
    if (!steps.lit) red = green = blue = 0;

    steps.water = IsWater(red, green, blue);
    if (!steps.water) {
        intensity = StoreSingle(1.15L * powl(fabsl(intensity), 1.5L));
    } else if (intensity < 0) {
        intensity = WaterIntensityExact(intensity);
    }

    steps.intensity = intensity;
    ScaleColour(intensity, red, green, blue);
    return steps;
}

void ShadePoint(TDraw3D& view, ShadingVectors& vectors) {
    vectors.ToCentre = {-view.P.x, -view.P.y, -view.P.z};
    TDraw3D::VecDiff(view.P, view.Eye, vectors.ToEye);
    const FastShadingSetup setup = FastShadingSetup::For(view.Eye, view.Light);
    if (ShadeFast(view.P.x, view.P.y, view.P.z, setup, view.Red, view.Green, view.Blue)) return;
    ShadeExact(view.P, view.Eye, view.Light, view.Red, view.Green, view.Blue, vectors.ToCentre, vectors.ToEye);
}

}  // namespace terrella
