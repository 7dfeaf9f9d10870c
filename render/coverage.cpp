/*
 * Counts the texels written to each pixel and keeps the first and last written position of each
 * row and column. Written updates counts and extents together, which lets IsHole decide from a few
 * comparisons without scanning. The statistics, histogram and class map are derived from these on
 * request. Counts only add up, so a second pass into the same object would be added to the first.
 */
#include "render/coverage.h"

#include <algorithm>
#include <climits>

namespace terrella {

// The vectors are sized from the clamped members, which are declared, and so initialised, before
// them. The starting extents INT_MAX and -1 make the first write set both ends: x = 5 gives 5 and
// 5.
Coverage::Coverage(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      counts_(std::size_t(width_) * std::size_t(height_)),
      rowFirst_(std::size_t(height_), INT_MAX),
      rowLast_(std::size_t(height_), -1),
      columnFirst_(std::size_t(width_), INT_MAX),
      columnLast_(std::size_t(width_), -1) {}

void Coverage::Visited(const TexelVisit& visit) {
    if (visit.written) Written(visit.screen);
}

void Coverage::Written(ScreenPoint screen) {
    const int x = screen.X, y = screen.Y;
    // A picture replaced in the middle of a pass can be larger than this map.
    if (x < 0 || x >= width_ || y < 0 || y >= height_) return;
    ++counts_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
    rowFirst_[y] = std::min(rowFirst_[y], x);
    rowLast_[y] = std::max(rowLast_[y], x);
    columnFirst_[x] = std::min(columnFirst_[x], y);
    columnLast_[x] = std::max(columnLast_[x], y);
}

std::uint32_t Coverage::Count(ScreenPoint pixel) const {
    if (pixel.X < 0 || pixel.X >= width_ || pixel.Y < 0 || pixel.Y >= height_) return 0;
    return counts_[std::size_t(pixel.Y) * std::size_t(width_) + std::size_t(pixel.X)];
}

// The bounds test must come first, as the extent vectors are indexed unchecked. With a row written
// at 3 and 9, pixel 5 passes the row test; its column must enclose it too. In an unwritten row
// INT_MAX < x is false, so it has no holes.
bool Coverage::IsHole(ScreenPoint pixel) const {
    if (pixel.X < 0 || pixel.X >= width_ || pixel.Y < 0 || pixel.Y >= height_) return false;
    return Count(pixel) == 0 && rowFirst_[pixel.Y] < pixel.X && pixel.X < rowLast_[pixel.Y] &&
           columnFirst_[pixel.X] < pixel.Y && pixel.Y < columnLast_[pixel.X];
}

Coverage::Statistics Coverage::Summary() const {
    Statistics s;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t count = counts_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
            if (count == 0) {
                s.holes += IsHole({x, y});
                continue;
            }
            ++s.written;
            s.writes += count;
            s.max = std::max(s.max, count);
        }
    }
    // Counts of 0, 1 and 3 give 2 written pixels, 4 writes and a mean of 2.
    if (s.written > 0) s.mean = double(s.writes) / double(s.written);
    return s;
}

std::vector<std::int64_t> Coverage::Histogram() const {
    std::vector<std::int64_t> histogram(1, 0);
    for (const std::uint32_t count : counts_) {
        // The histogram grows before the index is used: counts 0, 2, 2 end as {1, 0, 2}. An empty
        // map leaves {0}.
        if (count >= histogram.size()) histogram.resize(std::size_t(count) + 1, 0);
        ++histogram[count];
    }
    return histogram;
}

CoverageClass ClassOf(const Coverage& coverage, ScreenPoint pixel) {
    const std::uint32_t count = coverage.Count(pixel);
    // A pixel beyond the map has count 0 and is no hole, so it falls to Outside.
    if (count == 0) return coverage.IsHole(pixel) ? CoverageClass::Hole : CoverageClass::Outside;
    if (count == 1) return CoverageClass::Once;
    if (count == 2) return CoverageClass::Twice;
    if (count <= 4) return CoverageClass::ThreeOrFour;
    if (count <= 8) return CoverageClass::FiveToEight;
    return CoverageClass::MoreThanEight;
}

Picture CoverageMap(const Coverage& coverage, const Picture& view) {
    return ClassMap(coverage.Width(), coverage.Height(), view, [&](ScreenPoint pixel) -> const Colour* {
        const CoverageClass kind = ClassOf(coverage, pixel);
        return kind == CoverageClass::Outside ? nullptr : &kCoverageLegend[int(kind)].colour;
    });
}

}  // namespace terrella
