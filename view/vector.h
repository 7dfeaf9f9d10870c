#pragma once
// Points and vectors of the world and of the picture plane.

namespace terrella {

// A 3-D vector in world units: right-handed, z up, origin at the globe's centre.
struct TVector {
    double x = 0, y = 0, z = 0;
    friend bool operator==(const TVector&, const TVector&) = default;
};

// A point or a vector on the picture plane: X to the viewer's right, Y up, world units.
struct TPoint2D {
    double X = 0, Y = 0;
    friend bool operator==(const TPoint2D&, const TPoint2D&) = default;
};

// A pixel of the view picture: column from the left, row from the top.
struct ScreenPoint {
    int X = 0, Y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

}  // namespace terrella
