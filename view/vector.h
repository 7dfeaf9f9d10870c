#pragma once
// Points and vectors of the world and of the picture plane, and the operations on vectors.
// TDraw3D offers the same operations as its own (TDraw3D::Dot and so on); they read no state.
#include "numeric/checked.h"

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

// r = b − a: the vector from the point a to the point b. The arguments are copies, so r may
// be one of them.
inline void VecDiff(TVector a, TVector b, TVector& r) {
    r.x = StoreDouble(Extended(b.x) - a.x);
    r.y = StoreDouble(Extended(b.y) - a.y);
    r.z = StoreDouble(Extended(b.z) - a.z);
}

// a.x · b.x + a.y · b.y + a.z · b.z, added in that order.
inline double Dot(TVector a, TVector b) {
    return StoreDouble(Extended(a.x) * b.x + Extended(a.y) * b.y + Extended(a.z) * b.z);
}

inline double VecLength(TVector a) {
    return StoreDouble(sqrtl(Extended(a.x) * a.x + Extended(a.y) * a.y + Extended(a.z) * a.z));
}

// Cosine of the angle between a and b; 0 when either is shorter than 1e-25.
double CosAngle(TVector a, TVector b);

}  // namespace terrella
