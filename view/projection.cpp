#include <cmath>

#include "view/projection.h"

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

ReducedAngle ReduceAlfa(double alfaDegrees) {
    ReducedAngle reduced{alfaDegrees, 0};
    if (reduced.degrees > 90) {
        reduced.degrees -= 90;
        ++reduced.turns;
    }
    if (reduced.degrees > 90) {
        reduced.degrees -= 90;
        ++reduced.turns;
    }
    return reduced;
}

QuadrantCosines CosinesFor(TVector n) {
    QuadrantCosines result{};
    result.ix.x = StoreDouble(Divide(1, n.x));
    result.iy.y = StoreDouble(Divide(1, n.y));
    result.iz.z = StoreDouble(Divide(1, n.z));
    const TVector origin;
    TVector u, v;
    TDraw3D::VecDiff(n, result.ix, u);
    TDraw3D::VecDiff(n, result.iz, v);
    result.c1 = Cosine(u, v);
    TDraw3D::VecDiff(n, result.iy, u);
    result.c2 = Cosine(u, v);
    TDraw3D::VecDiff(result.ix, origin, u);
    TDraw3D::VecDiff(result.ix, n, v);
    result.c3 = Cosine(u, v);
    TDraw3D::VecDiff(result.iy, origin, u);
    TDraw3D::VecDiff(result.iy, n, v);
    result.c4 = Cosine(u, v);
    return result;
}

void TDraw3D::SetView(TVector& eye, double alfaDegrees, double betaDegrees, double d) {
    const double alfa = NormalizedAlfa(alfaDegrees);
    const Extended alfaRad = alfa * kDegree;
    const Extended betaRad = betaDegrees * kDegree;
    const Extended cosBeta = cosl(betaRad);
    const Extended sinBeta = sinl(betaRad);

    eye.x = StoreDouble(cosl(alfaRad) * d * cosBeta);
    eye.y = StoreDouble(sinl(alfaRad) * d * cosBeta);
    eye.z = StoreDouble(sinBeta * d);

    // The steps below hold for a quadrant of α; quarter turns and sign changes extend them.
    const ReducedAngle reduced = ReduceAlfa(alfa);
    const Extended reducedRad = reduced.degrees * kDegree;
    const TVector n{StoreDouble(cosl(reducedRad) * cosBeta), StoreDouble(sinl(reducedRad) * cosBeta),
                    StoreDouble(sinBeta)};
    Normal = n;

    const QuadrantCosines c = CosinesFor(n);
    AxisX = {StoreDouble(-Extended(c.c3) * Complement(c.c1)), StoreDouble(Extended(c.c3) * c.c1)};
    AxisY = {StoreDouble(Extended(c.c4) * Complement(c.c2)), StoreDouble(Extended(c.c4) * c.c2)};
    AxisZ = {0, StoreDouble(cosBeta)};

    if (alfa > 90) {
        Normal = {StoreDouble(cosl(alfaRad) * cosBeta), StoreDouble(sinl(alfaRad) * cosBeta), StoreDouble(sinBeta)};
        if (alfa >= 270) {
            AxisX.X = -AxisX.X;
            AxisY.Y = -AxisY.Y;
        } else {
            for (int turn = 0; turn < reduced.turns; ++turn) {
                // The world turned by 90° about z: the new image of x is minus the old image of y.
                const TPoint2D oldX = AxisX;
                AxisX = {-AxisY.X, -AxisY.Y};
                AxisY = oldX;
            }
        }
    }

    // Below the horizon the steps above give the images of −β; the closed form keeps the
    // picture in step with the eye and the visibility test.
    if (sinBeta < 0) {
        const Extended cosAlfa = cosl(alfaRad);
        const Extended sinAlfa = sinl(alfaRad);
        AxisX = {StoreDouble(-sinAlfa), StoreDouble(-cosAlfa * sinBeta)};
        AxisY = {StoreDouble(cosAlfa), StoreDouble(-sinAlfa * sinBeta)};
    }
}

}  // namespace terrella
