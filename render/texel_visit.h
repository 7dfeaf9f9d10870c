#pragma once
// One texel's way through the render pass, as the pass computed it, for an observer to keep:
// the inspector's probes and its coverage map. A pass given an observer runs the literal
// steps, with the exact shading where the observer wants its values, and reports every
// texel it projects; given a sparse observer, it runs its fast form and takes the steps
// only for the texels the observer asks about. A pass without one reports nothing and
// costs nothing more.
#include <cstdint>
#include <vector>

#include "render/shading.h"
#include "view/draw3d.h"
#include "view/vector.h"

namespace terrella {

struct Colour {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

struct TexelVisit {
    int row = 0, column = 0;  // texture row and column
    double phi = 0;           // Phi: longitude, radians
    double theta = 0;         // Theta: latitude, radians
    TVector point;            // P = SpherePoint(Phi, Theta)
    double normalDot = 0;     // Normal · P: the point faces the eye when > 0
    TPoint2D q;               // Q = Project(P)
    ScreenPoint screen;       // (ScreenX(Q.X), ScreenY(Q.Y))
    bool visible = false;     // Normal · P > 0; the fields below are only for a visible texel
    Colour texel;             // the texel's colour as fetched
    ShadingSteps shading;     // the values of the shading's steps, when the observer wants them
    Colour colour;            // the shaded colour
    bool written = false;     // the colour was written: the pixel lies in the picture
};

// A texel by its texture row and column.
struct TexelAt {
    int row = 0, column = 0;
    friend bool operator==(const TexelAt&, const TexelAt&) = default;
};

class TexelObserver {
public:
    virtual ~TexelObserver() = default;
    // Whether the visit of the visible texel at texture `row` and `column`, about to be
    // written to `screen`, is to hold the values of the shading's exact steps. Taking them
    // for every texel costs the most of an observed pass; without them the visit's `shading`
    // is empty and the colour, the same bytes, comes from the fast form where it can.
    virtual bool WantsShadingSteps(int /*row*/, int /*column*/, ScreenPoint /*screen*/) { return true; }
    // Every texel the pass projects, in sweep order; not the one whose step raised.
    virtual void Visited(const TexelVisit& visit) = 0;

    // A sparse observer needs whole visits only of the texels it asks about: those it
    // watches, and the visible ones whose shading steps it wants. The pass then runs in its
    // fast form and takes the steps for those texels only, shows it their visits, and tells
    // it every other pixel write through Written, all in sweep order.
    virtual bool Sparse() const { return false; }
    // The texels whose visits a sparse observer wants whatever became of them.
    virtual std::vector<TexelAt> Watched() const { return {}; }
    // A pixel written by a texel whose visit a sparse observer is not shown.
    virtual void Written(ScreenPoint /*screen*/) {}
};

// Radians to degrees, for showing Phi and Theta.
inline double Degrees(double radians) { return StoreDouble(Extended(radians) * 180 / kPi); }

// Phi as a longitude in degrees from -180 to 180, east positive, as a globe is read: the sweep's
// Phi runs from 0 to 2π. Subtracting 360 from degrees above 180 is exact (both lie within a
// factor of two of each other).
inline double LongitudeDegrees(double phi) {
    const double degrees = Degrees(phi);
    return degrees > 180 ? degrees - 360 : degrees;
}

}  // namespace terrella
