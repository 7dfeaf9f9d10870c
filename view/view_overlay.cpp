#include "view/view_overlay.h"

#include <cmath>

namespace terrella {
namespace {

// World units: the globe has radius 2, so the axes and the arrow reach out of it.
constexpr double kAxisLength = 3;
constexpr int kOutlinePoints = 256;
constexpr double kHeadLength = 12, kHeadHalfWidth = 5;  // pixels

ScreenPoint PixelOf(const TDraw3D& view, TVector p) {
    TPoint2D q;
    view.Project(p, q);
    return {view.ScreenX(q.X), view.ScreenY(q.Y)};
}

TVector Scaled(TVector v, double s) { return {v.x * s, v.y * s, v.z * s}; }

TVector Cross(TVector a, TVector b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

}  // namespace

bool OverlayOf(const TDraw3D& view, ViewOverlay& overlay) {
    if (view.SX == 0 || view.SY == 0 || TDraw3D::VecLength(view.Normal) == 0) return false;
    try {
        overlay.centre = PixelOf(view, {});
        const TVector axes[3] = {{kAxisLength, 0, 0}, {0, kAxisLength, 0}, {0, 0, kAxisLength}};
        for (int i = 0; i < 3; ++i) overlay.axisEnds[i] = PixelOf(view, axes[i]);

        overlay.lightEnd = PixelOf(view, Scaled(view.Light, kAxisLength));
        const double dx = overlay.lightEnd.X - overlay.centre.X, dy = overlay.lightEnd.Y - overlay.centre.Y;
        const double length = std::hypot(dx, dy);
        // Seen end-on the arrow is a point, and has no head.
        const double ux = length > 0 ? dx / length : 0, uy = length > 0 ? dy / length : 0;
        for (int side = 0; side < 2; ++side) {
            const double across = side == 0 ? kHeadHalfWidth : -kHeadHalfWidth;
            overlay.lightHead[side] = {int(std::lround(overlay.lightEnd.X - kHeadLength * ux - across * uy)),
                                       int(std::lround(overlay.lightEnd.Y - kHeadLength * uy + across * ux))};
        }

        // Two unit vectors across Normal span the rim's plane; the one of the world axes
        // least along Normal keeps the first well defined.
        const TVector n = Scaled(view.Normal, 1 / TDraw3D::VecLength(view.Normal));
        const TVector least = std::fabs(n.x) <= std::fabs(n.y) && std::fabs(n.x) <= std::fabs(n.z) ? TVector{1, 0, 0}
                              : std::fabs(n.y) <= std::fabs(n.z)                                   ? TVector{0, 1, 0}
                                                                                                   : TVector{0, 0, 1};
        TVector u = Cross(n, least);
        u = Scaled(u, 1 / TDraw3D::VecLength(u));
        const TVector v = Cross(n, u);
        overlay.outline.clear();
        for (int i = 0; i < kOutlinePoints; ++i) {
            const double t = 2 * double(kPi) * i / kOutlinePoints;
            const double c = 2 * std::cos(t), s = 2 * std::sin(t);
            overlay.outline.push_back(PixelOf(view, {c * u.x + s * v.x, c * u.y + s * v.y, c * u.z + s * v.z}));
        }
    } catch (const Error&) {
        return false;
    }
    return true;
}

}  // namespace terrella
