/*
 * Draws the globe backwards, from each picture pixel to the texture, as a plain reference for
 * tests. A pixel is lifted onto a sphere of radius 2, its longitude and latitude are located in
 * lists of texel angles, and the nearest texel or a blend of four is shaded and written. The lists
 * are built once per pass by repeated addition from the view's sweep settings, so they carry the
 * rounding of those sums. Angles are worked out in Wide and brought to double through Stored at
 * chosen points.
 */
#include "testsupport/inverse_reference.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "numeric/error.h"
#include "testsupport/reference_numbers.h"
#include "testsupport/reference_pass.h"

namespace terrella::reference {
namespace {

const Wide kTurn = 2 * kPiWide;

struct Texel {
    int red, green, blue;
};

// The angle of every texel along one axis: the sums from the start, at most `most` of them.
struct Angles {
    std::vector<double> angle;
    std::vector<int> column;  // longitudes only
};

// Lists at least one longitude with its texture column, wrapping at the width: width 4 from column
// 2 gives 2, 3, 0, 1. An Error on the way leaves as kInvalidOperation.
Angles Longitudes(const TDraw3D& view, int width, int firstColumn) {
    Angles a;
    if (!(std::isfinite(view.PhiStart) && std::isfinite(view.PhiStep) && std::isfinite(view.PhiEnd) &&
          view.PhiStep > 0))
        Fail(kInvalidOperation);
    // Bounds the list when the step is tiny or lost in rounding: a width of 2048 allows 8208
    // entries.
    const std::size_t most = std::min<std::size_t>(std::size_t(width) * 4 + 16, 1u << 24);
    double phi = view.PhiStart;
    int column = firstColumn;
    try {
        do {
            if (a.angle.size() >= most) Fail(kInvalidOperation);
            a.angle.push_back(phi);
            a.column.push_back(column);
            phi = Stored(Wide(phi) + view.PhiStep);
            column = column + 1;
            if (column >= width) column = 0;
        } while (phi <= view.PhiEnd);
    } catch (const Error&) {
        Fail(kInvalidOperation);
    }
    return a;
}

// Unlike the longitudes, a list that reaches its limit or meets an Error is kept as far as it got;
// only an empty one fails.
Angles Latitudes(const TDraw3D& view, int height) {
    Angles a;
    const std::size_t most = std::min<std::size_t>(std::size_t(height) * 4 + 16, 1u << 24);
    double theta = view.ThetaStart;
    try {
        while (theta <= view.ThetaEnd && a.angle.size() < most) {
            a.angle.push_back(theta);
            theta = Stored(Wide(theta) + view.ThetaStep);
        }
    } catch (const Error&) {}
    if (a.angle.empty()) Fail(kInvalidOperation);
    return a;
}

Texel Fetch(const Picture& texture, int column, int row) {
    if (row < 0 || row >= texture.Height()) Fail(kScanLineOutOfRange);
    if (column < 0 || column >= texture.Width()) Fail(kScanLineOutOfRange);
    const std::uint8_t* line = texture.Bits() + std::size_t(row) * std::size_t(texture.Stride());
    return {line[3 * column + 2], line[3 * column + 1], line[3 * column]};
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Rounded(double v) { return int(nearbyint(v)); }

}  // namespace

void InversePass(TDraw3D& view, const Picture& texture, int width, int height, const Picture& background,
                 TextureFilter filter) {
    Picture& picture = view.ViewPicture;
    // Pixels that miss the globe are skipped below and keep this background.
    CopyBackground(picture, background);
    const int firstColumn = SetUpSweep(view, width, height);
    const Angles lon = Longitudes(view, width, firstColumn);
    const Angles lat = Latitudes(view, height);
    const int longitudes = int(lon.angle.size()), rows = int(lat.angle.size());

    for (int r = 0; r < picture.Height(); ++r) {
        for (int c = 0; c < picture.Width(); ++c) {
            // Undoes the screen scaling: with OX = 100 and SX = 50, column 150 gives x = 1. Rows
            // count downwards, hence the reversed subtraction for y.
            const double x = (double(c) - view.OX) / view.SX;
            const double y = (view.OY - double(r)) / view.SY;
            const double s = x * x + y * y;
            // Written as a negation so that a NaN is skipped as well; the rim itself, s = 4, is
            // drawn.
            if (!(s <= 4)) continue;
            // The positive root picks the side facing the eye; the centre, x = y = 0, gets h = 2.
            const double h = std::sqrt(4 - s);
            TVector p;
            // The axes hold where each world axis falls on the screen, so reading across them
            // turns screen x and y back into world coordinates.
            p.x = view.AxisX.X * x + view.AxisX.Y * y + view.Normal.x * h;
            p.y = view.AxisY.X * x + view.AxisY.Y * y + view.Normal.y * h;
            p.z = view.AxisZ.X * x + view.AxisZ.Y * y + view.Normal.z * h;

            Wide a = atan2l(p.y, p.x);
            // atan2l gives -π to π, and the lookup wants 0 to 2π: -π/2 becomes 3π/2.
            if (a < 0) a = a + kTurn;
            const double phi = Stored(a);
            const double theta = Stored(atan2l(p.z, sqrtl(Wide(p.x) * p.x + Wide(p.y) * p.y)));

            // Longitude: the last texel at or before φ, and the one after it, the first
            // again a turn later.
            Wide longitude = phi;
            // With a first angle of 0.5, a longitude of 0.2 is looked up as about 6.48.
            if (longitude < lon.angle[0]) longitude = longitude + kTurn;
            int j0 = -1;
            for (int j = 0; j < longitudes; ++j)
                if (lon.angle[std::size_t(j)] <= longitude) j0 = j;
            int j1 = 0;
            double wx = 0;
            if (j0 < 0) {
                j0 = 0;
            } else {
                Wide next;
                if (j0 + 1 < longitudes) {
                    j1 = j0 + 1;
                    next = lon.angle[std::size_t(j1)];
                } else {
                    // Past the last texel the neighbour is the first one, a turn on: angles 6.0
                    // and 0 leave a span of about 0.28.
                    j1 = 0;
                    next = lon.angle[0] + kTurn;
                }
                const Wide span = next - lon.angle[std::size_t(j0)];
                // A span of zero or less keeps the weight at 0, which selects j0 alone.
                if (span > 0) wx = Stored((longitude - lon.angle[std::size_t(j0)]) / span);
                if (wx > 1) wx = 1;
            }

            // Latitude: the poles' rows stand alone beyond their own latitudes.
            int i0 = 0, i1 = 0;
            double wy = 0;
            // These two cases also guarantee that, in the third, i0 + 1 is a valid index and the
            // divisor is positive.
            if (theta <= lat.angle[0]) {
                i0 = i1 = 0;
            } else if (theta >= lat.angle[std::size_t(rows) - 1]) {
                i0 = i1 = rows - 1;
            } else {
                for (int i = 0; i < rows; ++i)
                    if (lat.angle[std::size_t(i)] <= theta) i0 = i;
                i1 = i0 + 1;
                wy = Stored((Wide(theta) - lat.angle[std::size_t(i0)]) /
                            (Wide(lat.angle[std::size_t(i1)]) - lat.angle[std::size_t(i0)]));
            }

            Texel t;
            if (filter == TextureFilter::Nearest) {
                // A tie at exactly 0.5 goes to the earlier texel.
                const int j = wx <= 0.5 ? j0 : j1;
                const int i = wy <= 0.5 ? i0 : i1;
                // Latitude index 0 is the bottom row, height - 1. An index of `height` or more
                // gives a negative row, which Fetch rejects.
                t = Fetch(texture, lon.column[std::size_t(j)], height - 1 - i);
            } else {
                const Texel t00 = Fetch(texture, lon.column[std::size_t(j0)], height - 1 - i0);
                const Texel t01 = Fetch(texture, lon.column[std::size_t(j1)], height - 1 - i0);
                const Texel t10 = Fetch(texture, lon.column[std::size_t(j0)], height - 1 - i1);
                const Texel t11 = Fetch(texture, lon.column[std::size_t(j1)], height - 1 - i1);
                // Blends along longitude, then latitude, and rounds once: 100 and 200 at wx = 0.25
                // give 125, and with 75 from the other row at wy = 0.5 the result is 100.
                const auto blend = [&](int Texel::*ch) {
                    const double south = (1 - wx) * (t00.*ch) + wx * (t01.*ch);
                    const double north = (1 - wx) * (t10.*ch) + wx * (t11.*ch);
                    return Rounded(south * (1 - wy) + north * wy);
                };
                t = {blend(&Texel::red), blend(&Texel::green), blend(&Texel::blue)};
            }

            // ShadePoint takes its input from `view` and leaves the shaded colour there, so the
            // point and texel go in first.
            view.P = p;
            view.Red = std::uint8_t(t.red);
            view.Green = std::uint8_t(t.green);
            view.Blue = std::uint8_t(t.blue);
            ShadePoint(view);
            std::uint8_t* line = picture.ScanLine(r);
            line[3 * c] = view.Blue;
            line[3 * c + 1] = view.Green;
            line[3 * c + 2] = view.Red;
        }
    }
}

}  // namespace terrella::reference
