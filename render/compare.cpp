/*
 * Joins or compares two pictures of one view pixel by pixel. DifferencePicture and
 * CountDifferences both classify through DifferenceOf, so the map and its figures agree on what a
 * hole is. The two pictures are checked for equal size before any pixel is read; the coverage is
 * not, and a pixel beyond it counts as 0 writes.
 */
#include "render/compare.h"

#include <algorithm>
#include <cstring>

#include "numeric/error.h"
#include "render/inverse_steps.h"

namespace terrella {
namespace {

// The difference legend takes its hole colour from entry 0 by index, so a reordered coverage
// legend would change that colour unnoticed.
static_assert(kCoverageLegend[0].kind == CoverageClass::Hole, "a hole takes the coverage map's hole colour");

void RequireSameSize(const Picture& a, const Picture& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        throw Error("The forward and the inverse picture differ in size.");
}

// Scan lines hold blue, green, red, three bytes a pixel; the pixel must lie within the picture, as
// nothing here checks it.
Colour ColourAt(const Picture& picture, ScreenPoint pixel) {
    const std::uint8_t* at = picture.ScanLine(pixel.Y) + 3 * pixel.X;
    return {at[2], at[1], at[0]};
}

}  // namespace

Picture DividedPicture(const Picture& forward, const Picture& inverse, int divider) {
    RequireSameSize(forward, inverse);
    Picture divided = forward;
    // At width 7 a divider of 40 gives 7 and copies no bytes; -5 gives 0 and copies all 21 of a
    // row.
    const int from = std::clamp(divider, 0, divided.Width());
    for (int y = 0; y < divided.Height(); ++y)
        std::memcpy(divided.ScanLine(y) + 3 * from, inverse.ScanLine(y) + 3 * from,
                    std::size_t(3 * (divided.Width() - from)));
    return divided;
}

bool InGlobeDisc(const TDraw3D& view, ScreenPoint pixel) {
    const InverseFrame frame = InverseFrame::Of(view);
    TVector point;
    return frame.VisiblePoint(frame.PlaneX(pixel.X), frame.PlaneY(pixel.Y), point);
}

DifferenceClass DifferenceOf(const TDraw3D& view, const Picture& forward, const Picture& inverse,
                             const Coverage& coverage, ScreenPoint pixel) {
    // The coverage count is tested first, so the frame is built only for unwritten pixels. A hole
    // whose background happens to match the inverse colour still counts as a hole.
    if (coverage.Count(pixel) == 0 && InGlobeDisc(view, pixel)) return DifferenceClass::Hole;
    return ColourAt(forward, pixel) == ColourAt(inverse, pixel) ? DifferenceClass::Same : DifferenceClass::Differs;
}

Picture DifferencePicture(const TDraw3D& view, const Picture& forward, const Picture& inverse,
                          const Coverage& coverage) {
    RequireSameSize(forward, inverse);
    return ClassMap(forward.Width(), forward.Height(), forward, [&](ScreenPoint pixel) -> const Colour* {
        const DifferenceClass kind = DifferenceOf(view, forward, inverse, coverage, pixel);
        // The class value indexes the legend, so enum and legend must keep one order.
        return kind == DifferenceClass::Same ? nullptr : &kDifferenceLegend[int(kind)].colour;
    });
}

DifferenceCounts CountDifferences(const TDraw3D& view, const Picture& forward, const Picture& inverse,
                                  const Coverage& coverage) {
    RequireSameSize(forward, inverse);
    DifferenceCounts counts;
    for (int y = 0; y < forward.Height(); ++y)
        for (int x = 0; x < forward.Width(); ++x) {
            const DifferenceClass kind = DifferenceOf(view, forward, inverse, coverage, {x, y});
            counts.holes += kind == DifferenceClass::Hole;
            counts.differs += kind == DifferenceClass::Differs;
        }
    return counts;
}

std::string DifferenceFigureLine(const DifferenceCounts& counts) {
    return std::to_string(counts.holes) + " holes, " + std::to_string(counts.differs) +
           " other pixels coloured differently";
}

}  // namespace terrella
