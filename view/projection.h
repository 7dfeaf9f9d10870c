#pragma once
// The projection's helpers: the working values of the view set-up (TDraw3D::SetView), which
// builds the projection for a horizontal angle reduced into the first quadrant and then turns
// it into place.
#include "view/draw3d.h"

namespace terrella {

// α reduced by at most two subtractions of 90 (strict tests): α′ and their count.
struct ReducedAngle {
    double degrees;
    int turns;
};
ReducedAngle ReduceAlfa(double alfaDegrees);

// For the unit direction n: the intercepts of the plane n · p = 1 with the axes, and the
// cosines c1..c4 of the angles that give the images of the x and y axes.
struct QuadrantCosines {
    TVector ix, iy, iz;
    double c1, c2, c3, c4;
};
QuadrantCosines CosinesFor(TVector n);

}  // namespace terrella
