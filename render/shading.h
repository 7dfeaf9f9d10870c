#pragma once
// Shading of one visible globe point: the texel colour in Red, Green, Blue becomes the
// pixel colour, with a shadow test, a land and a water light curve, and saturation.
#include "view/draw3d.h"

namespace terrella {

// The two working vectors of the shading, reused for every point.
struct ShadingVectors {
    TVector ToCentre;  // from the surface point to the globe's centre: −P
    TVector ToEye;     // from the surface point to the eye: Eye − P
};

// Reads P, Eye and Light of `view`, rewrites its Red, Green and Blue in place.
void ShadePoint(TDraw3D& view, ShadingVectors& vectors);

}  // namespace terrella
