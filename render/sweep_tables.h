#pragma once
// The angles of a sweep with their cosines and sines: every longitude of a row, and the
// latitude of every row. The fast sweep needs them before its first row, and they take
// thousands of long-double cosines and sines: little on x86-64, but in the browser, whose
// long double is a software format, about a sixth of a pass. They depend only on the
// texture's size and the sweep's limits, which the view's angles do not change, so a front
// end that renders many passes keeps them in a SweepTablesCache: they are computed again
// only when what they come from changes.
#include <cstdint>
#include <memory>
#include <vector>

#include "view/draw3d.h"

namespace terrella {

struct SweepTables {
    // What they come from: the view's sweep limits and steps, and the texture's columns.
    double phiStart = 0, phiStep = 0, phiEnd = 0;
    double thetaStart = 0, thetaStep = 0, thetaEnd = 0;
    int width = 0, firstColumn = 0;

    // False: the longitudes leave the fast sweep's limits (too many, or a sum that raises).
    bool usable = false;
    // Longitudes: Phi before each texel of a row, and after the last one; the texture column
    // of each; 2 cos φ and 2 sin φ as SpherePoint forms them, and as doubles.
    int longitudes = 0;
    std::vector<double> phi;
    std::vector<std::int32_t> column;
    std::vector<Extended> cos2, sin2;
    std::vector<double> cos2d, sin2d;
    // Latitude rows in sweep order from thetaStart, as the steps accumulate Theta.
    std::vector<double> theta;
    std::vector<Extended> cosTheta, sinTheta;

    // The tables of `view`'s set-up (PhiStart … ThetaEnd) for a texture `width` columns
    // wide, and `height` rows high, its rows starting at `firstColumn`.
    static std::shared_ptr<const SweepTables> Compute(const TDraw3D& view, int width, int height, int firstColumn);
    // Whether these are the tables Compute would give for these inputs.
    bool Fit(const TDraw3D& view, int width, int firstColumn) const;
    // cos and sin of a latitude: the table's when row `index` of the sweep has this Theta,
    // else computed.
    void Latitude(int index, double theta, Extended& cos, Extended& sin) const;
    // The globe point of longitude j on a latitude of this cos and sin: SpherePoint's very
    // products.
    TVector Point(int j, Extended cosTheta, Extended sinTheta) const {
        return {StoreDouble(cos2[std::size_t(j)] * cosTheta), StoreDouble(sin2[std::size_t(j)] * cosTheta),
                StoreDouble(2 * sinTheta)};
    }
};

// The tables of the last pass, kept for the next one. Tables once made are never changed:
// a pass nested in another (a "Start" taken between two rows) that needs other tables
// leaves those of the interrupted pass as they were.
class SweepTablesCache {
public:
    std::shared_ptr<const SweepTables> For(const TDraw3D& view, int width, int height, int firstColumn);

private:
    std::shared_ptr<const SweepTables> last_;
};

}  // namespace terrella
