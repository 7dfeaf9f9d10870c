#include <cmath>

#include "view/draw3d.h"

namespace terrella {
namespace {

// A horizontal angle outside (0, 360] is brought into it by whole turns, so that the
// picture matches the eye and the visibility test; exactly 0 stays 0 (and fails below).
double NormalizedAlfa(double alfa) {
    if (alfa == 0 || (alfa > 0 && alfa <= 360)) return alfa;
    Extended turned = fmodl(alfa, 360.0L);
    if (turned <= 0) turned += 360;
    return StoreDouble(turned);
}

// Dot(u, v) / |u| / |v| without CosAngle's threshold.
double Cosine(TVector u, TVector v) {
    return StoreDouble(Divide(Divide(TDraw3D::Dot(u, v), TDraw3D::VecLength(u)), TDraw3D::VecLength(v)));
}

// √(1 − c²), with the difference clamped at 0: at α′ = 90 or 180 rounding can carry |c|
// just above 1 where it is exactly 1 in exact arithmetic.
Extended Complement(double c) {
    const Extended difference = 1 - Extended(c) * c;
    return sqrtl(difference < 0 ? 0 : difference);
}

}  // namespace

void TDraw3D::SetView(TVector& eye, double alfaDegrees, double betaDegrees, double d) {
    const double alfa = NormalizedAlfa(alfaDegrees);
    const Extended alfa_rad = alfa * kDegree;
    const Extended beta_rad = betaDegrees * kDegree;
    const Extended cos_beta = cosl(beta_rad);
    const Extended sin_beta = sinl(beta_rad);

    eye.x = StoreDouble(cosl(alfa_rad) * d * cos_beta);
    eye.y = StoreDouble(sinl(alfa_rad) * d * cos_beta);
    eye.z = StoreDouble(sin_beta * d);

    // The steps below hold for a quadrant of α; quarter turns and sign changes extend them.
    double reduced = alfa;
    int turns = 0;
    if (reduced > 90) { reduced -= 90; ++turns; }
    if (reduced > 90) { reduced -= 90; ++turns; }
    const Extended reduced_rad = reduced * kDegree;

    const TVector n{StoreDouble(cosl(reduced_rad) * cos_beta), StoreDouble(sinl(reduced_rad) * cos_beta),
                    StoreDouble(sin_beta)};
    Normal = n;

    // Where the plane n · p = 1, which touches the unit sphere at n, meets the axes.
    TVector ix, iy, iz;
    ix.x = StoreDouble(Divide(1, n.x));
    iy.y = StoreDouble(Divide(1, n.y));
    iz.z = StoreDouble(Divide(1, n.z));
    const TVector origin;

    TVector u, v;
    VecDiff(n, ix, u);
    VecDiff(n, iz, v);
    const double c1 = Cosine(u, v);
    VecDiff(n, iy, u);
    const double c2 = Cosine(u, v);
    VecDiff(ix, origin, u);
    VecDiff(ix, n, v);
    const double c3 = Cosine(u, v);
    VecDiff(iy, origin, u);
    VecDiff(iy, n, v);
    const double c4 = Cosine(u, v);

    AxisX = {StoreDouble(-Extended(c3) * Complement(c1)), StoreDouble(Extended(c3) * c1)};
    AxisY = {StoreDouble(Extended(c4) * Complement(c2)), StoreDouble(Extended(c4) * c2)};
    AxisZ = {0, StoreDouble(cos_beta)};

    if (alfa > 90) {
        Normal = {StoreDouble(cosl(alfa_rad) * cos_beta), StoreDouble(sinl(alfa_rad) * cos_beta),
                  StoreDouble(sin_beta)};
        if (alfa >= 270) {
            AxisX.X = -AxisX.X;
            AxisY.Y = -AxisY.Y;
        } else {
            for (int turn = 0; turn < turns; ++turn) {
                // The world turned by 90° about z: the new image of x is minus the old image of y.
                const TPoint2D old_x = AxisX;
                AxisX = {-AxisY.X, -AxisY.Y};
                AxisY = old_x;
            }
        }
    }

    // Below the horizon the steps above give the images of −β; the closed form keeps the
    // picture in step with the eye and the visibility test.
    if (sin_beta < 0) {
        const Extended cos_alfa = cosl(alfa_rad);
        const Extended sin_alfa = sinl(alfa_rad);
        AxisX = {StoreDouble(-sin_alfa), StoreDouble(-cos_alfa * sin_beta)};
        AxisY = {StoreDouble(cos_alfa), StoreDouble(-sin_alfa * sin_beta)};
    }
}

}  // namespace terrella
