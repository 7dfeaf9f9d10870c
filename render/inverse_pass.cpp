// The inverse pass: the steps of inverse_mapping.h for every pixel, fast. Steps 1 to 3 are
// plain double arithmetic, so the pass computes P exactly as the steps do, two pixels at a
// time (inverse_row_points.h). The angles of step 4 it takes from a cheap arctangent within
// 1e-10 of the long-double ones; each decision of step 5 (which longitude and latitude, the
// nearest texel, a blended channel's rounding) it takes only when the angle lies farther than
// that from the decision's edge, and otherwise runs the steps as written. Step 6 is the
// pass's own fast shading with its own fallback.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "render/inverse_row_points.h"
#include "render/inverse_steps.h"
#include "render/shading_fast.h"

namespace terrella {
namespace {

// How far the fast angles may lie from the stored long-double ones, in radians: the
// arctangent's own error is below 1e-11; ample room above it.
constexpr double kAngleMargin = 1e-10;
constexpr double kTwoPi = 2 * FastArcTangent::kPi;

// The edges of the tables' intervals along one axis, and whether they ascend.
struct Edges {
    std::vector<double> lower, upper;
    bool ascending = true;

    void Add(double low, double up) {
        lower.push_back(low);
        upper.push_back(up);
        ascending &= low <= up;
    }
};

// One axis for the bilinear filter: the intervals between the tables' angles (with the
// latitudes, also the stretches beyond the poles' rows, which take one row alone), each with
// the two texels' row addresses or byte offsets, the reciprocal of its length and the bound
// its weight's error puts on a blended channel. One guess from the mean step, one test.
struct BilinearAxis {
    struct Cell {
        double lower, upper;    // the angle must lie inside, farther than the margin from both
        double base, perAngle;  // the weight: (angle - base) · perAngle
        double error;           // 600 times the weight's error: a channel moves by less
        std::intptr_t at, nextAt;
    };
    std::vector<Cell> cells;
    double start = 0, perStep = 0, shift = 0, last = 0;

    void Add(double lower, double upper, std::intptr_t at, std::intptr_t nextAt, bool valid) {
        const bool interval = std::isfinite(lower) && std::isfinite(upper);
        const double perAngle = interval ? 1 / (upper - lower) : 0;
        // A channel moves by at most 255 times the weights' errors, twice over.
        const double error = interval ? 600 * (2 * kAngleMargin * perAngle + 1e-15) : 0;
        if (!valid) lower = std::numeric_limits<double>::infinity();
        cells.push_back({lower, upper, interval ? lower : 0, perAngle, error, at, nextAt});
    }
    // The guess is (angle - first) / step + shift: shift 1 where a stretch lies below the first.
    void Guess(double first, double step, double shiftBy) {
        start = first;
        perStep = std::isfinite(1 / step) ? 1 / step : 0;
        shift = shiftBy;
        last = double(cells.size()) - 1;
    }
    // The cells guessed for two angles and the mask of the lanes inside theirs, with the
    // weights.
    __m128d Find(__m128d a, const Cell*& first, const Cell*& second, __m128d& weight) const {
        const __m128d guess =
            _mm_add_pd(_mm_mul_pd(_mm_sub_pd(a, _mm_set1_pd(start)), _mm_set1_pd(perStep)), _mm_set1_pd(shift));
        // max and min take their second operand where the first is NaN: a NaN guess takes 0.
        int one, two;
        TruncatePair(_mm_min_pd(_mm_max_pd(guess, _mm_setzero_pd()), _mm_set1_pd(last)), one, two);
        first = &cells[std::size_t(one)];
        second = &cells[std::size_t(two)];
        const __m128d edges1 = _mm_loadu_pd(&first->lower), edges2 = _mm_loadu_pd(&second->lower);
        const __m128d weight1 = _mm_loadu_pd(&first->base), weight2 = _mm_loadu_pd(&second->base);
        const __m128d lower = _mm_unpacklo_pd(edges1, edges2), upper = _mm_unpackhi_pd(edges1, edges2);
        weight = _mm_mul_pd(_mm_sub_pd(a, _mm_unpacklo_pd(weight1, weight2)), _mm_unpackhi_pd(weight1, weight2));
        const __m128d margin = _mm_set1_pd(kAngleMargin);
        // Where the angles ascend, an angle inside a cell lies in no other: a wrong guess fails.
        return _mm_and_pd(_mm_cmpge_pd(_mm_sub_pd(a, lower), margin), _mm_cmpge_pd(_mm_sub_pd(upper, a), margin));
    }
};

// One axis for the nearest texel: the stretches of angle in which one longitude (or latitude)
// of the tables is the nearest, from the midpoint below it to the midpoint above it, each
// narrowed by the margin, and the texel's row address or byte offset in a row. Where the
// angles ascend, an angle inside a narrowed stretch lies in the interval just below or just
// above the stretch's angle, on that angle's side of the interval's middle: the steps as
// written take the same texel. One guess from the mean step, one test.
struct NearestAxis {
    struct Cell {
        double lower, upper;  // lower >= upper: the steps decide
        std::intptr_t at;
    };
    std::vector<Cell> cells;
    double start = 0, perStep = 0, last = 0;

    // The stretches between the given midpoints (bounds.size() + 1 of them), the first from
    // `first` on, each with its `at`; invalid ones (`valid` false) never answer.
    void Set(double first, double step, const std::vector<double>& bounds, const std::vector<double>& spans,
             const std::vector<std::intptr_t>& at, const std::vector<bool>& valid) {
        const double inf = std::numeric_limits<double>::infinity();
        const auto pad = [](double bound, double span) { return kAngleMargin + 1e-15 * (std::fabs(bound) + span); };
        for (std::size_t k = 0; k <= bounds.size(); ++k) {
            double lower = k == 0 ? first : bounds[k - 1], upper = k < bounds.size() ? bounds[k] : inf;
            if (k > 0 || std::isfinite(lower)) lower += pad(lower, k > 0 ? spans[k - 1] : 0);
            if (k < bounds.size()) upper -= pad(upper, spans[k]);
            if (!valid[k]) lower = inf;
            cells.push_back({lower, upper, at[k]});
        }
        start = std::isfinite(first) ? first : 0;
        perStep = std::isfinite(1 / step) ? 1 / step : 0;
        last = double(cells.size() - 1);
    }
    // The cells guessed for two angles, and a mask of the lanes whose angle lies inside its
    // cell (NaN never does).
    __m128d Find(__m128d a, const Cell*& first, const Cell*& second) const {
        __m128d guess =
            _mm_add_pd(_mm_mul_pd(_mm_sub_pd(a, _mm_set1_pd(start)), _mm_set1_pd(perStep)), _mm_set1_pd(0.5));
        // max and min take their second operand where the first is NaN: a NaN guess takes 0.
        int one, two;
        TruncatePair(_mm_min_pd(_mm_max_pd(guess, _mm_setzero_pd()), _mm_set1_pd(last)), one, two);
        first = &cells[std::size_t(one)];
        second = &cells[std::size_t(two)];
        const __m128d edges1 = _mm_loadu_pd(&first->lower), edges2 = _mm_loadu_pd(&second->lower);
        return _mm_and_pd(_mm_cmpgt_pd(a, _mm_unpacklo_pd(edges1, edges2)),
                          _mm_cmplt_pd(a, _mm_unpackhi_pd(edges1, edges2)));
    }
};

// The bilinear filter's texels of a pixel, as the first round of a row finds them: the four's
// addresses (in FilteredTexel's order; the first null where the steps decide), the weights and
// how near a rounding edge a blended channel may lie.
struct FastTexels {
    const std::uint8_t* at[4];
    double wx, wy, edge;
};

struct FastInverse {
    const SweepTables& angles;
    Edges lonEdges, latEdges;
    BilinearAxis lon, lat;
    NearestAxis nearestLon, nearestLat;
    FastShadingSetup shading;

    FastInverse(const TDraw3D& view, const Picture& texture, int height, const SweepTables& angles,
                TextureFilter filter)
        : angles(angles) {
        const int n = angles.longitudes, rows = int(angles.theta.size());
        for (int j = 0; j < n; ++j)
            lonEdges.Add(angles.phi[std::size_t(j)],
                         j + 1 < n ? angles.phi[std::size_t(j) + 1] : angles.phi[0] + kTwoPi);
        for (int i = 0; i + 1 < rows; ++i) latEdges.Add(angles.theta[std::size_t(i)], angles.theta[std::size_t(i) + 1]);
        shading = FastShadingSetup::For(view.Eye, view.Light);
        // Each latitude's texture row (null outside the texture) and each longitude's byte
        // offset in a row (-1 outside it): a texel outside leaves the pixel to the steps,
        // which raise.
        std::vector<std::intptr_t> rowStart, columnOffset;
        for (int i = 0; i < rows; ++i) {
            const int row = height - 1 - i;
            rowStart.push_back(row < 0 || row >= texture.Height()
                                   ? 0
                                   : reinterpret_cast<std::intptr_t>(texture.Bits()) +
                                         std::intptr_t(row) * std::intptr_t(texture.Stride()));
        }
        for (int j = 0; j < n; ++j) {
            const int column = angles.column[std::size_t(j)];
            columnOffset.push_back(column < texture.Width() ? 3 * std::intptr_t(column) : -1);
        }
        if (filter == TextureFilter::Nearest)
            SetNearest(view, rowStart, columnOffset);
        else
            SetBilinear(view, rowStart, columnOffset);
    }

    // The intervals where the angles ascend (else the steps decide every pixel); the
    // latitudes' open below the first row and above the last, taking that row alone.
    void SetBilinear(const TDraw3D& view, const std::vector<std::intptr_t>& rowStart,
                     const std::vector<std::intptr_t>& columnOffset) {
        const int n = int(columnOffset.size()), rows = int(rowStart.size());
        const double inf = std::numeric_limits<double>::infinity();
        for (int j = 0; j < n; ++j) {
            const std::intptr_t at = columnOffset[std::size_t(j)],
                                next = columnOffset[std::size_t(j + 1 < n ? j + 1 : 0)];
            lon.Add(lonEdges.lower[std::size_t(j)], lonEdges.upper[std::size_t(j)], at, next,
                    lonEdges.ascending && at >= 0 && next >= 0);
        }
        lon.Guess(angles.phi[0], view.PhiStep, 0);
        const bool ascending = latEdges.ascending;
        lat.Add(-inf, angles.theta[0], rowStart[0], rowStart[0], ascending && rowStart[0]);
        for (int i = 0; i + 1 < rows; ++i) {
            const std::intptr_t at = rowStart[std::size_t(i)], next = rowStart[std::size_t(i) + 1];
            lat.Add(latEdges.lower[std::size_t(i)], latEdges.upper[std::size_t(i)], at, next, ascending && at && next);
        }
        const std::intptr_t top = rowStart[std::size_t(rows) - 1];
        lat.Add(angles.theta[std::size_t(rows) - 1], inf, top, top, ascending && top);
        lat.Guess(angles.theta[0], view.ThetaStep, 1);
    }

    // The nearest texel's stretches, where the angles ascend (else the steps decide every
    // pixel): the longitudes' n + 1, the last one past the date line's midpoint taking the
    // first texel; the latitudes' one a row, open below the first and above the last.
    void SetNearest(const TDraw3D& view, const std::vector<std::intptr_t>& rowStart,
                    const std::vector<std::intptr_t>& columnOffset) {
        const auto middles = [](const Edges& edges, std::vector<double>& bounds, std::vector<double>& spans) {
            for (std::size_t k = 0; k < edges.lower.size(); ++k) {
                const double lower = edges.lower[k], upper = edges.upper[k];
                bounds.push_back(lower + 0.5 * (upper - lower));
                spans.push_back(upper - lower);
            }
        };
        const int n = int(columnOffset.size()), rows = int(rowStart.size());
        std::vector<double> bounds, spans;
        std::vector<std::intptr_t> at;
        std::vector<bool> valid;
        middles(lonEdges, bounds, spans);
        for (int k = 0; k <= n; ++k) {
            const std::intptr_t offset = columnOffset[std::size_t(k < n ? k : 0)];
            at.push_back(offset);
            valid.push_back(lonEdges.ascending && offset >= 0);
        }
        nearestLon.Set(angles.phi[0], view.PhiStep, bounds, spans, at, valid);
        bounds.clear();
        spans.clear();
        at.clear();
        valid.clear();
        middles(latEdges, bounds, spans);
        for (int i = 0; i < rows; ++i) {
            at.push_back(rowStart[std::size_t(i)]);
            valid.push_back(latEdges.ascending && rowStart[std::size_t(i)] != 0);
        }
        nearestLat.Set(-std::numeric_limits<double>::infinity(), view.ThetaStep, bounds, spans, at, valid);
        nearestLat.start = angles.theta[0];
    }

    // The nearest texels' addresses of two neighbouring pixels from the fast angles, null where
    // the steps as written must decide: outside the disc (`inside`, movemask bits), at a pole,
    // where the longitude has no meaning, or near an edge.
    void NearestTexels(const double* x, const double* y, const double* phi, const double* theta, int inside,
                       const std::uint8_t** two) const {
        const NearestAxis::Cell *along0, *along1, *across0, *across1;
        const __m128d alongInside = nearestLon.Find(_mm_load_pd(phi), along0, along1);
        const __m128d acrossInside = nearestLat.Find(_mm_load_pd(theta), across0, across1);
        const __m128d sign = _mm_set1_pd(-0.0);
        const __m128d size = _mm_add_pd(_mm_andnot_pd(sign, _mm_load_pd(x)), _mm_andnot_pd(sign, _mm_load_pd(y)));
        const int sure = inside & _mm_movemask_pd(_mm_and_pd(_mm_and_pd(alongInside, acrossInside),
                                                             _mm_cmpge_pd(size, _mm_set1_pd(1e-300))));
        two[0] = reinterpret_cast<const std::uint8_t*>((across0->at + along0->at) & -std::intptr_t(sure & 1));
        two[1] = reinterpret_cast<const std::uint8_t*>((across1->at + along1->at) & -std::intptr_t(sure >> 1));
    }

    // The bilinear filter's texels of two neighbouring pixels from the fast angles, the first
    // address null where the steps as written must decide (as NearestTexels).
    void BilinearTexels(const double* x, const double* y, const double* z, const double* phi, const double* theta,
                        int inside, FastTexels* two) const {
        const BilinearAxis::Cell *along[2], *across[2];
        __m128d wx, wy;
        const __m128d alongInside = lon.Find(_mm_load_pd(phi), along[0], along[1], wx);
        const __m128d acrossInside = lat.Find(_mm_load_pd(theta), across[0], across[1], wy);
        const __m128d sign = _mm_set1_pd(-0.0), pz = _mm_load_pd(z);
        const __m128d size = _mm_add_pd(_mm_andnot_pd(sign, _mm_load_pd(x)), _mm_andnot_pd(sign, _mm_load_pd(y)));
        const __m128d pole = _mm_and_pd(_mm_cmpge_pd(size, _mm_set1_pd(1e-300)), _mm_cmpord_pd(pz, pz));
        const int sure = inside & _mm_movemask_pd(_mm_and_pd(_mm_and_pd(alongInside, acrossInside), pole));
        _mm_storel_pd(&two[0].wx, wx);
        _mm_storeh_pd(&two[1].wx, wx);
        _mm_storel_pd(&two[0].wy, wy);
        _mm_storeh_pd(&two[1].wy, wy);
        for (int lane = 0; lane < 2; ++lane) {
            const BilinearAxis::Cell &a = *along[lane], &b = *across[lane];
            FastTexels& t = two[lane];
            t.at[0] = reinterpret_cast<const std::uint8_t*>((b.at + a.at) & -std::intptr_t(sure >> lane & 1));
            t.at[1] = reinterpret_cast<const std::uint8_t*>(b.at + a.nextAt);
            t.at[2] = reinterpret_cast<const std::uint8_t*>(b.nextAt + a.at);
            t.at[3] = reinterpret_cast<const std::uint8_t*>(b.nextAt + a.nextAt);
            t.edge = 0.5 - (a.error + b.error + 1e-9);
            __builtin_prefetch(t.at[0]);
            __builtin_prefetch(t.at[3]);
        }
    }

    // Step 5's colour from those texels; false where a blended channel lies too near a
    // rounding edge.
    bool Colour(const FastTexels& texels, terrella::Colour& colour) const {
        const std::uint8_t* const* at = texels.at;
        // Adding and taking away 1.5 · 2^52 rounds a channel (0 to 255) to the nearest
        // integer, a tie to the even one, as nearbyint does, without a branch: the channels'
        // roundings go either way at random, and a branch would guess wrong half the time.
        constexpr double kRound = 6755399441055744.0;
        bool sure = true;
        const auto channel = [&](int k) {
            const double v = Blend(texels.wx, texels.wy, at[0][k], at[1][k], at[2][k], at[3][k]);
            const double rounded = (v + kRound) - kRound;
            sure &= std::fabs(v - rounded) < texels.edge;
            return std::uint8_t(rounded);
        };
        colour = {channel(2), channel(1), channel(0)};
        return sure;
    }
};

// The columns a row of the disc can reach at ordinate y, with a pixel to spare each side;
// the disc test decides within them.
void DiscColumns(const InverseFrame& frame, double y, int viewWidth, int& from, int& to) {
    from = 0;
    to = viewWidth - 1;
    const double half = std::sqrt(std::max(0.0, 4 - y * y));
    const double a = frame.ox + frame.sx * half, b = frame.ox - frame.sx * half;
    const double spare = 2 + 1e-9 * std::fabs(frame.sx * half);
    const double low = std::min(a, b) - spare, high = std::max(a, b) + spare;
    if (!(std::isfinite(low) && std::isfinite(high))) return;
    if (low > from) from = low > to ? to + 1 : int(low);
    if (high < to) to = high < from ? from - 1 : int(high);
}

}  // namespace

void InversePass(TDraw3D& view, const Picture& texture, int width, int height, const Picture& background,
                 TextureFilter filter, SweepTablesCache* tables) {
    CopyBackgroundToView(view.ViewPicture, background);
    SetUpPass(view, width, height);
    const int firstColumn = FirstColumnOf(width);
    const auto angles =
        tables ? tables->For(view, width, height, firstColumn) : SweepTables::Compute(view, width, height, firstColumn);
    CheckInverseTables(*angles);

    const FastInverse fast(view, texture, height, *angles, filter);
    const InverseFrame frame = InverseFrame::Of(view);
    const int viewWidth = view.ViewPicture.Width();
    const bool nearest = filter == TextureFilter::Nearest;
    RowPoints points(frame, viewWidth);
    // A stretch of a row in two rounds: first every pixel's point and place, asking the memory
    // for its texels, then the texels fetched, filtered and shaded. The texels lie scattered
    // over the texture; asked for together, they arrive together. A stretch's values stay in
    // the first-level cache between the rounds.
    // The texels of each pixel of the stretch, null where the steps decide.
    alignas(16) const std::uint8_t* nearestTexel[RowPoints::kStretch + 1];
    FastTexels bilinearTexels[RowPoints::kStretch + 1];
    for (int r = 0; r < view.ViewPicture.Height(); ++r) {
        const double y = frame.PlaneY(r);
        if (!(y * y <= 4)) continue;
        int first, end;
        DiscColumns(frame, y, viewWidth, first, end);
        std::uint8_t* line = view.ViewPicture.ScanLine(r);
        // The colour of the pixel at stretch index k, from its texel's colour: shaded and written.
        const auto finish = [&](int from, int k, Colour colour) {
            if (!FinishShadeFast(points.shading[k], colour.red, colour.green, colour.blue)) {
                TVector toCentre, toEye;
                const TVector p{points.x[k], points.y[k], points.z[k]};
                ShadeExact(p, view.Eye, view.Light, colour.red, colour.green, colour.blue, toCentre, toEye);
            }
            std::uint8_t* out = line + 3 * (from + k);
            out[0] = colour.blue;
            out[1] = colour.green;
            out[2] = colour.red;
        };
        const auto exactTexel = [&](int k) {
            const TVector p{points.x[k], points.y[k], points.z[k]};
            const TexelPlace place = PlaceOf(*angles, LongitudeOf(p), LatitudeOf(p));
            return FilteredTexel(texture, height, *angles, place, filter);
        };
        for (int from = first; from <= end; from += RowPoints::kStretch) {
            const int to = std::min(end, from + RowPoints::kStretch - 1);
            points.Fill(frame, fast.shading, y, from, to);
            if (nearest) {
                for (int k = 0; k <= to - from; k += 2) {
                    const int inside = int(points.inside[k]) | int(points.inside[k + 1]) << 1;
                    fast.NearestTexels(&points.x[k], &points.y[k], &points.phi[k], &points.theta[k], inside,
                                       &nearestTexel[k]);
                    __builtin_prefetch(nearestTexel[k]);
                    __builtin_prefetch(nearestTexel[k + 1]);
                }
                for (int k = 0; k <= to - from; ++k) {
                    if (!points.inside[k]) continue;
                    const std::uint8_t* texel = nearestTexel[k];
                    finish(from, k, texel ? Colour{texel[2], texel[1], texel[0]} : exactTexel(k));
                }
                continue;
            }
            for (int k = 0; k <= to - from; k += 2) {
                const int inside = int(points.inside[k]) | int(points.inside[k + 1]) << 1;
                fast.BilinearTexels(&points.x[k], &points.y[k], &points.z[k], &points.phi[k], &points.theta[k], inside,
                                    &bilinearTexels[k]);
            }
            for (int k = 0; k <= to - from; ++k) {
                if (!points.inside[k]) continue;
                const FastTexels& texels = bilinearTexels[k];
                Colour colour;
                if (!texels.at[0] || !fast.Colour(texels, colour)) colour = exactTexel(k);
                finish(from, k, colour);
            }
        }
    }
}

}  // namespace terrella
