/*
 * Gathers what computing a row reads: a copy of the view's state, the longitude tables and the
 * margins within which double arithmetic may not decide. The constructor takes the copy and the
 * tables, then SetUp derives the margins from them or refuses the view. Prepare must run on a
 * RowWork before ComputeRow, which touches the error fields only when a texel raises.
 */
#include "render/row_kernel.h"

#include <cmath>

#include "render/fast_margins.h"
#include "view/view_fields.h"

namespace terrella {

Snapshot::Snapshot(const TDraw3D& view)
    : bits(view.ViewPicture.Bits()),
      pictureWidth(view.ViewPicture.Width()),
      pictureHeight(view.ViewPicture.Height()),
      stride(view.ViewPicture.Stride()) {
    CopyFields(FieldRole::SetUp, view, setUp);
}

// Compares the picture's address and size, not its pixels, so pixels written during a sweep do not
// break the match.
bool Snapshot::Matches(const TDraw3D& view) const {
    return SameFields(FieldRole::SetUp, setUp, view) && bits == view.ViewPicture.Bits() &&
           pictureWidth == view.ViewPicture.Width() && pictureHeight == view.ViewPicture.Height() &&
           stride == view.ViewPicture.Stride();
}

RowKernel::RowKernel(const TDraw3D& view, int width, int height, int firstColumn, SweepTablesCache* cache)
    : snapshot_(view),
      viewWidth_(view.ViewPicture.Width()),
      viewHeight_(view.ViewPicture.Height()),
      tables_(cache ? cache->For(view, width, height, firstColumn)
                    : SweepTables::Compute(view, width, height, firstColumn)) {
    // Called from the body because usable_ is declared before tables_ and the margins: as an
    // initializer, SetUp would read tables_ before it is constructed.
    usable_ = SetUp();
}

TVector RowKernel::Point(const RowWork& row, int j) const { return tables_->Point(j, row.cosTheta, row.sinTheta); }

void RowKernel::Prepare(RowWork& row, int index, int texRow, double theta, const Picture& texture) const {
    row.texRow = texRow;
    row.theta = theta;
    tables_->Latitude(index, theta, row.cosTheta, row.sinTheta);
    // With nullptr, ComputeRow takes the texture width as 0, so candidates go to ExactTexel, which
    // raises at the first visible one.
    row.texels = texRow >= 0 && texRow < texture.Height() ? texture.ScanLine(texRow) : nullptr;
    row.textureWidth = texture.Width();
    row.texelsDone = row.visible = 0;
    row.hasColour = false;
    row.errorAt = -1;
    row.error = nullptr;
    row.writeCount = 0;
    row.ready.store(0, std::memory_order_relaxed);
}

bool RowKernel::SetUp() {
    using namespace margin;
    const TDraw3D& s = snapshot_.setUp;
    for (double x : {s.PhiStart, s.PhiStep, s.PhiEnd,  s.SX,      s.SY,      s.OX,       s.OY,       s.AxisX.X,
                     s.AxisX.Y,  s.AxisY.X, s.AxisY.Y, s.AxisZ.X, s.AxisZ.Y, s.Normal.x, s.Normal.y, s.Normal.z,
                     s.Light.x,  s.Light.y, s.Light.z, s.Eye.x,   s.Eye.y,   s.Eye.z})
        if (!std::isfinite(x)) return false;
    if (!(s.PhiStep > 0)) return false;
    // The longitudes: too many, or a sum that overflows (it raises in the middle of the first
    // row, as the steps do), leave the view to the steps.
    if (!tables_->usable) return false;

    // The margins of fast_margins.h for this view.
    const double ax = std::fabs(s.AxisX.X) + std::fabs(s.AxisY.X) + std::fabs(s.AxisZ.X);
    const double ay = std::fabs(s.AxisX.Y) + std::fabs(s.AxisY.Y) + std::fabs(s.AxisZ.Y);
    // Bounds |column| over the globe: axis X parts 0.6, −0.8 and 0 give ax = 1.4, so SX = 100 and
    // OX = 500 give 140 · kGlobeReach + 500.
    const double reachX = std::fabs(s.SX) * ax * kGlobeReach + std::fabs(s.OX);
    const double reachY = std::fabs(s.SY) * ay * kGlobeReach + std::fabs(s.OY);
    // Beyond this a projected point could leave the 32-bit range and raise: leave those
    // views to the steps, which raise where they should.
    if (!(reachX < kPixelRange && reachY < kPixelRange && ax < kCoefficientLimit && ay < kCoefficientLimit))
        return false;
    // ComputeRow accepts a rounding only when it moves the value by less than 0.5 − margin: with a
    // margin of 0.001, column 511.4995 goes to ExactTexel.
    marginX_ = kPixelMargin * (std::fabs(s.SX) * ax * kPixelReach + std::fabs(s.OX) + 1);
    marginY_ = kPixelMargin * (std::fabs(s.SY) * ay * kPixelReach + std::fabs(s.OY) + 1);
    const double n = std::fabs(s.Normal.x) + std::fabs(s.Normal.y) + std::fabs(s.Normal.z);
    if (!(n < kCoefficientLimit)) return false;
    // Splits texels three ways: facing at or below −marginDot_ is hidden, at or above marginDot_
    // visible, and ExactTexel settles those between.
    marginDot_ = kVisibilityMargin * n;
    shading_ = FastShadingSetup::For(s.Eye, s.Light);
    return true;
}

}  // namespace terrella
