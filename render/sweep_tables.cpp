#include "render/sweep_tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace terrella {
namespace {

// Bit for bit: −0 and 0 start different sums.
bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// At most this many entries a table: more longitudes than that leave the fast sweep, and
// more rows than that are computed as the sweep reaches them.
std::size_t MostEntries(int size) { return std::min<std::size_t>(std::size_t(size) * 4 + 16, 1u << 24); }

}  // namespace

std::shared_ptr<const SweepTables> SweepTables::Compute(const TDraw3D& view, int width, int height, int firstColumn) {
    auto tables = std::make_shared<SweepTables>();
    SweepTables& t = *tables;
    t.phiStart = view.PhiStart;
    t.phiStep = view.PhiStep;
    t.phiEnd = view.PhiEnd;
    t.thetaStart = view.ThetaStart;
    t.thetaStep = view.ThetaStep;
    t.thetaEnd = view.ThetaEnd;
    t.width = width;
    t.firstColumn = firstColumn;
    if (!(std::isfinite(t.phiStart) && std::isfinite(t.phiStep) && std::isfinite(t.phiEnd) && t.phiStep > 0))
        return tables;

    // The longitude sequence, as the steps accumulate it. A sum that overflows raises in the
    // middle of the first row: the steps do that.
    const std::size_t most = MostEntries(width);
    double phi = t.phiStart;
    int column = firstColumn;
    try {
        do {
            if (t.phi.size() >= most) return tables;
            t.phi.push_back(phi);
            t.column.push_back(column);
            phi = StoreDouble(Extended(phi) + t.phiStep);
            if (++column >= width) column = 0;
        } while (phi <= t.phiEnd);
    } catch (const Error&) {
        return tables;
    }
    t.longitudes = int(t.phi.size());
    t.phi.push_back(phi);
    const std::size_t n = std::size_t(t.longitudes);
    t.cos2.resize(n);
    t.sin2.resize(n);
    t.cos2d.resize(n);
    t.sin2d.resize(n);
    for (std::size_t j = 0; j < n; ++j) {
        t.cos2[j] = cosl(t.phi[j]) * 2;
        t.sin2[j] = sinl(t.phi[j]) * 2;
        t.cos2d[j] = double(t.cos2[j]);
        t.sin2d[j] = double(t.sin2[j]);
    }
    t.usable = true;

    // The latitudes, as far as the sweep goes or the table reaches.
    const std::size_t rows = MostEntries(height);
    double theta = t.thetaStart;
    try {
        while (theta <= t.thetaEnd && t.theta.size() < rows) {
            t.theta.push_back(theta);
            t.cosTheta.push_back(cosl(theta));
            t.sinTheta.push_back(sinl(theta));
            theta = StoreDouble(Extended(theta) + t.thetaStep);
        }
    } catch (const Error&) {
        // The sweep raises there itself.
    }
    return tables;
}

bool SweepTables::Fit(const TDraw3D& view, int width, int firstColumn) const {
    return Same(phiStart, view.PhiStart) && Same(phiStep, view.PhiStep) && Same(phiEnd, view.PhiEnd) &&
           Same(thetaStart, view.ThetaStart) && Same(thetaStep, view.ThetaStep) && Same(thetaEnd, view.ThetaEnd) &&
           this->width == width && this->firstColumn == firstColumn;
}

void SweepTables::Latitude(int index, double theta, Extended& cos, Extended& sin) const {
    const std::size_t i = std::size_t(index);
    if (index >= 0 && i < this->theta.size() && Same(this->theta[i], theta)) {
        cos = cosTheta[i];
        sin = sinTheta[i];
        return;
    }
    cos = cosl(theta);
    sin = sinl(theta);
}

std::shared_ptr<const SweepTables> SweepTablesCache::For(const TDraw3D& view, int width, int height, int firstColumn) {
    if (!last_ || !last_->Fit(view, width, firstColumn)) last_ = SweepTables::Compute(view, width, height, firstColumn);
    return last_;
}

}  // namespace terrella
