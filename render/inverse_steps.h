#pragma once
// The inverse mapping's steps (inverse_mapping.h), one pixel at a time, as written: the
// journey takes them, and the fast pass (inverse_pass.cpp) falls back on them wherever it
// cannot prove that its own double arithmetic gives the same texels and weights.
#include <cstdint>

#include "render/inverse_mapping.h"
#include "render/sweep_tables.h"

namespace terrella {

// What the steps read from a set-up view: the picture plane's axes in world coordinates,
// the view direction and the viewport mapping.
struct InverseFrame {
    TVector u, v, normal;
    double ox = 0, oy = 0, sx = 1, sy = 1;

    static InverseFrame Of(const TDraw3D& view) {
        return {{view.AxisX.X, view.AxisY.X, view.AxisZ.X},
                {view.AxisX.Y, view.AxisY.Y, view.AxisZ.Y},
                view.Normal,
                view.OX,
                view.OY,
                view.SX,
                view.SY};
    }
    // Step 1, in two halves: x depends on the column only, y on the row only.
    double PlaneX(int column) const { return (double(column) - ox) / sx; }
    double PlaneY(int row) const { return (oy - double(row)) / sy; }
    // Steps 2 and 3: false outside the disc.
    bool VisiblePoint(double x, double y, TVector& p) const {
        const double s = x * x + y * y;
        if (!(s <= 4)) return false;
        const double h = std::sqrt(4 - s);
        p = {u.x * x + v.x * y + normal.x * h, u.y * x + v.y * y + normal.y * h, u.z * x + v.z * y + normal.z * h};
        return true;
    }
};

// Step 4.
double LongitudeOf(TVector p);
double LatitudeOf(TVector p);

// Step 5's place: the two longitudes (indices into the tables' phi), the two latitudes
// (into theta) and the weights.
struct TexelPlace {
    int lon = 0, nextLon = 0;
    int lat = 0, nextLat = 0;
    double wx = 0, wy = 0;
};
TexelPlace PlaceOf(const SweepTables& angles, double phi, double theta);

// Raises where the tables cannot give the texels' angles.
void CheckInverseTables(const SweepTables& angles);

// The texel of longitude `lon` and latitude `lat`; one outside the texture raises, as a row
// outside it does in the pass.
inline Colour FetchTexel(const Picture& texture, int height, const SweepTables& angles, int lon, int lat, int& row,
                         int& column) {
    row = height - 1 - lat;
    column = angles.column[std::size_t(lon)];
    if (row < 0 || row >= texture.Height() || column >= texture.Width()) throw Error(kScanLineOutOfRange);
    const std::uint8_t* line = texture.Bits() + std::size_t(row) * std::size_t(texture.Stride());
    return {line[3 * column + 2], line[3 * column + 1], line[3 * column]};
}

// Step 5's bilinear blend of one channel, before rounding.
inline double Blend(double wx, double wy, int c00, int c01, int c10, int c11) {
    return ((1 - wx) * c00 + wx * c01) * (1 - wy) + ((1 - wx) * c10 + wx * c11) * wy;
}

// Step 5: the texels of a place and the filtered colour; fills the journey's texels.
Colour FilteredTexel(const Picture& texture, int height, const SweepTables& angles, const TexelPlace& place,
                     TextureFilter filter, PixelJourney* journey = nullptr);

}  // namespace terrella
