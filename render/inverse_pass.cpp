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

// One axis of the tables (longitudes or latitudes): each interval's edges and the
// reciprocal of its length, side by side as a pixel reads them, and a first guess of the
// interval from the mean step.
struct Axis {
    struct Span {
        double lower, upper, reciprocal;
    };
    const double* edges = nullptr;  // the angles, ascending
    int count = 0;                  // of angles
    std::vector<Span> spans;
    double start = 0, perStep = 0;

    void Guess(double step) { perStep = std::isfinite(1 / step) ? 1 / step : 0; }
    // The interval [lower, upper) holding `a`, or -1 when `a` lies within the margin of an
    // edge or outside the axis. The mean step's guess is the interval as a rule: the sums
    // stay near start + j · step. A wrong guess fails the test, as `a` lies outside it.
    int Interval(double a, int intervals) const {
        const double guess = (a - start) * perStep;
        if (!(guess >= 0 && guess < intervals)) return -1;
        const int j = int(guess);
        const Span& span = spans[std::size_t(j)];
        if (!(a - span.lower >= kAngleMargin && span.upper - a >= kAngleMargin)) return -1;
        return j;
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
        guess = _mm_min_pd(_mm_max_pd(guess, _mm_setzero_pd()), _mm_set1_pd(last));
        const __m128i index = _mm_cvttpd_epi32(guess);
        first = &cells[std::size_t(_mm_cvtsi128_si32(index))];
        second = &cells[std::size_t(_mm_cvtsi128_si32(_mm_srli_si128(index, 4)))];
        const __m128d one = _mm_loadu_pd(&first->lower), two = _mm_loadu_pd(&second->lower);
        return _mm_and_pd(_mm_cmpgt_pd(a, _mm_unpacklo_pd(one, two)), _mm_cmplt_pd(a, _mm_unpackhi_pd(one, two)));
    }
};

// Step 5's place as the fast angles give it, with the bounds of the weights' errors; or,
// with `exact` set, the place by the steps as written.
struct FastPlace {
    TexelPlace place;
    double ex = 0, ey = 0;
    bool exact = false;
};

// The bilinear filter's texels of a pixel, as the first round of a row finds them: the four's
// addresses (in FilteredTexel's order), the weights and how near a rounding edge a blended
// channel may lie.
struct FastTexels {
    const std::uint8_t* at[4];
    double wx, wy, edge;
};

struct FastInverse {
    const Picture& texture;
    int height;
    const SweepTables& angles;
    TextureFilter filter;
    Axis lon, lat;
    NearestAxis nearestLon, nearestLat;
    FastShadingSetup shading;
    // Each latitude's texture row (null outside the texture) and each longitude's byte
    // offset in a row (-1 outside it), so that a fetch needs no test but these.
    std::vector<const std::uint8_t*> rowStart;
    std::vector<std::ptrdiff_t> columnOffset;

    FastInverse(const TDraw3D& view, const Picture& texture, int height, const SweepTables& angles,
                TextureFilter filter)
        : texture(texture), height(height), angles(angles), filter(filter) {
        const int n = angles.longitudes;
        lon.edges = angles.phi.data();
        lon.count = n;
        for (int j = 0; j < n; ++j) {
            const double up = j + 1 < n ? angles.phi[std::size_t(j) + 1] : angles.phi[0] + kTwoPi;
            lon.spans.push_back({angles.phi[std::size_t(j)], up, 1 / (up - angles.phi[std::size_t(j)])});
        }
        lon.start = angles.phi[0];
        lon.Guess(view.PhiStep);
        const int rows = int(angles.theta.size());
        lat.edges = angles.theta.data();
        lat.count = rows;
        for (int i = 0; i + 1 < rows; ++i) {
            const double low = angles.theta[std::size_t(i)], up = angles.theta[std::size_t(i) + 1];
            lat.spans.push_back({low, up, 1 / (up - low)});
        }
        lat.start = angles.theta[0];
        lat.Guess(view.ThetaStep);
        shading = FastShadingSetup::For(view.Eye, view.Light);
        for (int i = 0; i < rows; ++i) {
            const int row = height - 1 - i;
            rowStart.push_back(row < 0 || row >= texture.Height()
                                   ? nullptr
                                   : texture.Bits() + std::size_t(row) * std::size_t(texture.Stride()));
        }
        for (int j = 0; j < n; ++j) {
            const int column = angles.column[std::size_t(j)];
            columnOffset.push_back(column < texture.Width() ? 3 * std::ptrdiff_t(column) : -1);
        }
        if (filter == TextureFilter::Nearest) SetNearest(view);
    }

    // The nearest texel's stretches, where the angles ascend (else the steps decide every
    // pixel): the longitudes' n + 1, the last one past the date line's midpoint taking the
    // first texel; the latitudes' one a row, open below the first and above the last.
    void SetNearest(const TDraw3D& view) {
        const int n = lon.count, rows = lat.count;
        bool ascending = true;
        std::vector<double> bounds, spans;
        std::vector<std::intptr_t> at;
        std::vector<bool> valid;
        for (const Axis::Span& span : lon.spans) {
            ascending &= span.lower <= span.upper;
            bounds.push_back(span.lower + 0.5 * (span.upper - span.lower));
            spans.push_back(span.upper - span.lower);
        }
        for (int k = 0; k <= n; ++k) {
            const std::ptrdiff_t offset = columnOffset[std::size_t(k < n ? k : 0)];
            at.push_back(offset);
            valid.push_back(ascending && offset >= 0);
        }
        nearestLon.Set(lon.start, view.PhiStep, bounds, spans, at, valid);
        bounds.clear();
        spans.clear();
        at.clear();
        valid.clear();
        ascending = true;
        for (const Axis::Span& span : lat.spans) {
            ascending &= span.lower <= span.upper;
            bounds.push_back(span.lower + 0.5 * (span.upper - span.lower));
            spans.push_back(span.upper - span.lower);
        }
        for (int i = 0; i < rows; ++i) {
            at.push_back(reinterpret_cast<std::intptr_t>(rowStart[std::size_t(i)]));
            valid.push_back(ascending && rowStart[std::size_t(i)] != nullptr);
        }
        nearestLat.Set(-std::numeric_limits<double>::infinity(), view.ThetaStep, bounds, spans, at, valid);
        nearestLat.start = lat.start;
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

    // Step 5's place at P from the fast angles, for the bilinear filter; exact where the steps as written must decide:
    // at a pole, where the longitude has no meaning, or near an edge.
    FastPlace Place(TVector p, double phi, double theta) const {
        FastPlace f;
        TexelPlace& t = f.place;
        f.exact = true;
        if (!(std::fabs(p.x) + std::fabs(p.y) >= 1e-300) || std::isnan(p.z)) return f;
        t.lon = lon.Interval(phi, lon.count);
        if (t.lon < 0) return f;
        const Axis::Span& along = lon.spans[std::size_t(t.lon)];
        t.wx = (phi - along.lower) * along.reciprocal;
        f.ex = 2 * kAngleMargin * along.reciprocal + 1e-15;
        t.nextLon = t.lon + 1 < lon.count ? t.lon + 1 : 0;
        const int rows = lat.count;
        if (theta <= lat.edges[0] - kAngleMargin) {
            t.lat = t.nextLat = 0;
        } else if (theta >= lat.edges[rows - 1] + kAngleMargin) {
            t.lat = t.nextLat = rows - 1;
        } else {
            if (rows < 2 || !(theta > lat.edges[0] + kAngleMargin && theta < lat.edges[rows - 1] - kAngleMargin))
                return f;
            t.lat = lat.Interval(theta, rows - 1);
            if (t.lat < 0) return f;
            t.nextLat = t.lat + 1;
            const Axis::Span& across = lat.spans[std::size_t(t.lat)];
            t.wy = (theta - across.lower) * across.reciprocal;
            f.ey = 2 * kAngleMargin * across.reciprocal + 1e-15;
        }
        f.exact = false;
        return f;
    }

    // Where the texel of a longitude and a latitude lies; null where FetchTexel would raise,
    // which the steps as written then do.
    const std::uint8_t* Address(int j, int i) const {
        const std::uint8_t* line = rowStart[std::size_t(i)];
        const std::ptrdiff_t offset = columnOffset[std::size_t(j)];
        return line && offset >= 0 ? line + offset : nullptr;
    }

    // Step 5's four texels and the weights at a place the fast angles decided, for the second
    // round; false where one lies outside the texture.
    bool Texels(const FastPlace& f, FastTexels& texels) const {
        const TexelPlace& t = f.place;
        texels.at[0] = Address(t.lon, t.lat);
        texels.at[1] = Address(t.nextLon, t.lat);
        texels.at[2] = Address(t.lon, t.nextLat);
        texels.at[3] = Address(t.nextLon, t.nextLat);
        __builtin_prefetch(texels.at[0]);
        __builtin_prefetch(texels.at[3]);
        texels.wx = t.wx;
        texels.wy = t.wy;
        // A channel moves by at most 255 times the weights' errors, twice over.
        texels.edge = 0.5 - (600 * (f.ex + f.ey) + 1e-9);
        return texels.at[0] && texels.at[1] && texels.at[2] && texels.at[3];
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
    struct Pending {
        int index;  // in the stretch
        bool exact;
        FastTexels texels;
    };
    Pending pending[RowPoints::kStretch];
    // The nearest texel of each pixel of the stretch, null where the steps decide.
    alignas(16) const std::uint8_t* nearestTexel[RowPoints::kStretch + 1];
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
            int count = 0;
            for (int k = 0; k <= to - from; ++k) {
                if (!points.inside[k]) continue;
                Pending& next = pending[count++];
                next.index = k;
                const TVector p{points.x[k], points.y[k], points.z[k]};
                const FastPlace place = fast.Place(p, points.phi[k], points.theta[k]);
                next.exact = place.exact || !fast.Texels(place, next.texels);
            }
            for (int n = 0; n < count; ++n) {
                const Pending& pixel = pending[n];
                Colour colour;
                if (pixel.exact || !fast.Colour(pixel.texels, colour)) colour = exactTexel(pixel.index);
                finish(from, pixel.index, colour);
            }
        }
    }
}

}  // namespace terrella
