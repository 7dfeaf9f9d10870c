#pragma once
// The fast sweep's row kernel: one latitude row of the texture against the view state as it
// stood when the sweep began. It gives the same pixel writes, counts and last colour as the
// steps of the pass for that row, with less work per texel:
// - cos and sin of the accumulated longitudes are the same in every row: tabulated once;
// - the point, the projection, the visibility and the shading run in double, and each
//   discrete decision is taken only outside a margin that bounds the difference from the
//   long-double steps (render/fast_margins.h); a texel inside a margin, or one that raises,
//   goes through the steps (ExactTexel);
// - texels hidden for sure skip the projection: no projected point can leave the 32-bit
//   range, since the kernel takes only views whose reach stays well inside it.
// Scheduling rows over bands and threads, and handing over to the texel-by-texel sweep, is
// render/fast_sweep.cpp's.
#include <emmintrin.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <vector>

#include "render/render_pass.h"
#include "render/shading_fast.h"
#include "render/sweep_tables.h"

namespace terrella {

// The view state the kernel relies on, as it was when the sweep began.
struct Snapshot {
    TDraw3D setUp;  // the set-up fields of view/view_fields.h; no picture
    const std::uint8_t* bits;
    int pictureWidth, pictureHeight, stride;

    explicit Snapshot(const TDraw3D& view);
    // Whether nothing the kernel relies on changed: the set-up fields, bit for bit, and the
    // view picture's memory and size.
    bool Matches(const TDraw3D& view) const;
};

// One pixel write kept for later, when rows are computed out of order.
struct PixelWrite {
    std::uint32_t offset;
    std::uint8_t blue, green, red;
};

// A latitude row: its input, and what computing it gave.
struct RowWork {
    int texRow = 0;
    double theta = 0;
    Extended cosTheta = 0, sinTheta = 0;
    const std::uint8_t* texels = nullptr;  // nullptr: the row lies outside the texture
    int textureWidth = 0;                  // of the picture itself
    // What computing it gave.
    std::int64_t texelsDone = 0, visible = 0;
    bool hasColour = false;  // whether a texel set the colour
    std::uint8_t red = 0, green = 0, blue = 0;
    int errorAt = -1;  // longitude index of the texel that raised, -1 for none
    std::exception_ptr error;
    PixelWrite* writes = nullptr;  // the buffer of a row computed out of order
    int writeCount = 0;
    std::atomic<int> ready{0};
};

// Sees what the kernel decides, for tools that record it (the tests; an inspector of pixel
// writes): Exact for a texel the exact steps decide (one near a margin, or one that
// raises), then Texel for every visible texel with its longitude index, texture column,
// screen point, colour, and whether it was written (false: off the picture). The kernel's
// default, NoObserver, compiles to nothing.
struct NoObserver {
    void Exact(const RowWork&, int /*longitude*/) {}
    void Texel(const RowWork&, int /*longitude*/, int /*textureColumn*/, ScreenPoint, std::uint8_t /*red*/,
               std::uint8_t /*green*/, std::uint8_t /*blue*/, bool /*written*/) {}
};

// Both lanes rounded to the nearest integer, ties to even, in the low two 32-bit lanes; the
// kernel's views keep them inside the 32-bit range. The SSE2 emulation of WebAssembly builds
// calls lrint for each lane; WebAssembly SIMD has the two steps as instructions.
inline __m128i RoundToInt32(__m128d v) {
#ifdef __wasm_simd128__
    return __m128i(wasm_i32x4_trunc_sat_f64x2_zero(wasm_f64x2_nearest(v128_t(v))));
#else
    return _mm_cvtpd_epi32(v);
#endif
}

// Everything per pass that rows read: the snapshot, the longitude tables, the margins.
class RowKernel {
public:
    // `width`, `height` and `firstColumn` as the pass has them; the view holds the set-up.
    // The tables come from `cache` when it has them, else they are computed.
    RowKernel(const TDraw3D& view, int width, int height, int firstColumn, SweepTablesCache* cache = nullptr);

    // False when the kernel cannot take this view (a value outside the ranges its bounds
    // hold for): the steps then run the whole sweep.
    bool Usable() const { return usable_; }
    const Snapshot& State() const { return snapshot_; }
    // Longitudes per row: W, or W − 1 when the accumulated longitude passes 2π one step early.
    int Longitudes() const { return tables_->longitudes; }
    // Phi before longitude j, and after the last one for j = Longitudes().
    double Phi(int j) const { return tables_->phi[std::size_t(j)]; }
    // The texture column of longitude j.
    int Column(int j) const { return tables_->column[std::size_t(j)]; }
    // The globe point of longitude j in a row, as the steps store it.
    TVector Point(const RowWork& row, int j) const;

    // Fills a row's input: texture row, latitude, its cos and sin, the texels, and clears
    // what computing it gives. `index` counts the rows of the sweep before this one.
    void Prepare(RowWork& row, int index, int texRow, double theta, const Picture& texture) const;

    // Computes a row. Buffered, the writes go to row.writes; otherwise straight into `bits`,
    // the view picture's. `candidates` is scratch of Longitudes() entries, one per thread.
    template <bool kBuffered, class Observer = NoObserver>
    void ComputeRow(RowWork& row, std::uint8_t* bits, std::int32_t* candidates, Observer& observer) const;
    template <bool kBuffered>
    void ComputeRow(RowWork& row, std::uint8_t* bits, std::int32_t* candidates) const {
        NoObserver none;
        ComputeRow<kBuffered>(row, bits, candidates, none);
    }

private:
    bool SetUp();
    // What computing a row has got through so far. Passed and returned by value, so that the
    // hot loop keeps it in registers.
    struct Tally {
        std::int64_t visible = 0;
        int writes = 0;
        bool hasColour = false;
        bool raised = false;  // the texel raised; the row's error fields say where and what
        std::uint8_t red = 0, green = 0, blue = 0;
    };
    template <bool kBuffered, class Observer>
    Tally ExactTexel(RowWork& row, int j, std::uint8_t* bits, Tally tally, Observer& observer) const;

    Snapshot snapshot_;
    int viewWidth_, viewHeight_;
    bool usable_ = false;

    std::shared_ptr<const SweepTables> tables_;
    FastShadingSetup shading_;
    double marginX_ = 0, marginY_ = 0, marginDot_ = 0;
};

// ---- The kernel's templates ----

// The steps for one texel whose double form came too near a decision, or that raises. Kept
// out of line: the hot loop stays small and its state in registers.
template <bool kBuffered, class Observer>
[[gnu::noinline]] RowKernel::Tally RowKernel::ExactTexel(RowWork& row, int j, std::uint8_t* bits, Tally tally,
                                                         Observer& observer) const {
    const TDraw3D& s = snapshot_.setUp;
    observer.Exact(row, j);
    bool screened = false;
    try {
        const TVector p = Point(row, j);
        const double qx =
            StoreDouble(Extended(s.AxisX.X) * p.x + Extended(s.AxisY.X) * p.y + Extended(s.AxisZ.X) * p.z);
        const double qy =
            StoreDouble(Extended(s.AxisX.Y) * p.x + Extended(s.AxisY.Y) * p.y + Extended(s.AxisZ.Y) * p.z);
        const int column = Round(Extended(s.SX) * qx + s.OX);
        const int line = Round(Extended(s.OY) - Extended(s.SY) * qy);
        screened = true;
        if (!(TDraw3D::Dot(s.Normal, p) > 0)) return tally;
        ++tally.visible;
        const int texCol = tables_->column[std::size_t(j)];
        if (!row.texels || texCol >= row.textureWidth) throw Error(kScanLineOutOfRange);
        const std::uint8_t* texel = row.texels + 3 * std::size_t(texCol);
        tally.red = texel[2];
        tally.green = texel[1];
        tally.blue = texel[0];
        tally.hasColour = true;
        TVector toCentre, toEye;
        ShadeExact(p, s.Eye, s.Light, tally.red, tally.green, tally.blue, toCentre, toEye);
        const bool onPicture = column >= 0 && column < viewWidth_ && line >= 0 && line < viewHeight_;
        observer.Texel(row, j, texCol, ScreenPoint{column, line}, tally.red, tally.green, tally.blue, onPicture);
        if (!onPicture) return tally;
        const std::uint32_t offset = std::uint32_t(line) * std::uint32_t(snapshot_.stride) + 3 * std::uint32_t(column);
        if constexpr (kBuffered) {
            row.writes[tally.writes++] = {offset, tally.blue, tally.green, tally.red};
        } else {
            bits[offset] = tally.blue;
            bits[offset + 1] = tally.green;
            bits[offset + 2] = tally.red;
        }
    } catch (...) {
        // The texel counts as projected once its pixel was rounded.
        row.errorAt = j;
        row.error = std::current_exception();
        row.texelsDone = j + (screened ? 1 : 0);
        tally.raised = true;
    }
    return tally;
}

template <bool kBuffered, class Observer>
void RowKernel::ComputeRow(RowWork& row, std::uint8_t* bits, std::int32_t* candidate, Observer& observer) const {
    const TDraw3D& s = snapshot_.setUp;
    const double ct = double(row.cosTheta);
    const double pz = StoreDouble(2 * row.sinTheta);  // the stored z itself: the same in both forms
    // Per row, the point's x and y are c[j]·ct and s[j]·ct: the facing, the column and the
    // line are each two products and a constant. Regrouped, they differ from the literal
    // values by a few roundings of their largest term, well inside the margins.
    const double fc = s.Normal.x * ct, fs = s.Normal.y * ct, f0 = s.Normal.z * pz;
    const double xc = s.SX * s.AxisX.X * ct, xs = s.SX * s.AxisY.X * ct, x0 = s.SX * s.AxisZ.X * pz + s.OX;
    const double yc = -s.SY * s.AxisX.Y * ct, ys = -s.SY * s.AxisY.Y * ct, y0 = s.OY - s.SY * s.AxisZ.Y * pz;
    // Likewise the shading's two numbers. Dot(−P, Eye − P) = |P|² − P · Eye with |P|² = 4
    // to within 2e-15; both stay far inside the shading's margins.
    const TVector& eye = shading_.eye;
    const TVector& halfLight = shading_.halfLight;
    const double ec = eye.x * ct, es = eye.y * ct, e0 = 4 - eye.z * pz;
    const double lc = halfLight.x * ct, ls = halfLight.y * ct, l0 = -(halfLight.z * pz);
    const double marginDot = marginDot_;
    // Lanes: column and line; eye side and cosine.
    const __m128d pixelC = _mm_set_pd(yc, xc), pixelS = _mm_set_pd(ys, xs), pixel0 = _mm_set_pd(y0, x0);
    const __m128d edge = _mm_set_pd(0.5 - marginY_, 0.5 - marginX_), signBit = _mm_set1_pd(-0.0);
    const __m128d shadeC = _mm_set_pd(lc, ec), shadeS = _mm_set_pd(ls, es), shade0 = _mm_set_pd(l0, e0);
    const std::uint32_t stride = std::uint32_t(snapshot_.stride);
    const std::uint8_t* texels = row.texels;
    const int textureWidth = texels ? row.textureWidth : 0;
    const unsigned viewWidth = unsigned(viewWidth_), viewHeight = unsigned(viewHeight_);
    const double* cos2 = tables_->cos2d.data();
    const double* sin2 = tables_->sin2d.data();
    const std::int32_t* columns = tables_->column.data();
    PixelWrite* out = row.writes;
    // The tally as plain locals: a struct whose address or copy crosses the call below
    // would be kept in memory for the whole loop.
    std::int64_t visible = 0;
    int writes = 0;
    bool hasColour = false, raised = false;
    std::uint8_t lastRed = 0, lastGreen = 0, lastBlue = 0;
    const int longitudes = tables_->longitudes;
    // First the texels that may face the eye; the others are hidden for sure, and no pixel
    // of theirs can raise. A short loop apart, so that it runs at full speed.
    int candidates = 0;
    for (int j = 0; j < longitudes; ++j) {
        candidate[candidates] = j;
        candidates += fc * cos2[j] + fs * sin2[j] + f0 > -marginDot;
    }
    for (int i = 0; i < candidates; ++i) {
        const int j = candidate[i];
        const double c = cos2[j], sn = sin2[j];
        const double facing = fc * c + fs * sn + f0;
        // Column and line side by side in one register, then the shading's two numbers.
        const __m128d cc = _mm_set1_pd(c), ss = _mm_set1_pd(sn);
        const __m128d v = _mm_add_pd(_mm_add_pd(_mm_mul_pd(pixelC, cc), _mm_mul_pd(pixelS, ss)), pixel0);
        const __m128i rounded = RoundToInt32(v);
        const __m128d off = _mm_andnot_pd(signBit, _mm_sub_pd(v, _mm_cvtepi32_pd(rounded)));
        const bool clearOfTies = _mm_movemask_pd(_mm_cmplt_pd(off, edge)) == 3;
        const int column = _mm_cvtsi128_si32(rounded);
        const int line = _mm_cvtsi128_si32(_mm_shuffle_epi32(rounded, 1));
        const int texCol = columns[j];
        bool decided = facing >= marginDot && clearOfTies && texCol < textureWidth;
        std::uint8_t red = 0, green = 0, blue = 0;
        if (decided) [[likely]] {
            const std::uint8_t* texel = texels + 3 * std::size_t(texCol);
            red = texel[2];
            green = texel[1];
            blue = texel[0];
            const __m128d shade = _mm_sub_pd(shade0, _mm_add_pd(_mm_mul_pd(shadeC, cc), _mm_mul_pd(shadeS, ss)));
            decided = ShadeFastFrom(_mm_cvtsd_f64(shade), _mm_cvtsd_f64(_mm_unpackhi_pd(shade, shade)), shading_, red,
                                    green, blue);
        }
        if (!decided) [[unlikely]] {
            Tally tally{visible, writes, hasColour, false, lastRed, lastGreen, lastBlue};
            tally = ExactTexel<kBuffered>(row, j, bits, tally, observer);
            visible = tally.visible;
            writes = tally.writes;
            hasColour = tally.hasColour;
            lastRed = tally.red;
            lastGreen = tally.green;
            lastBlue = tally.blue;
            if (tally.raised) {
                raised = true;
                break;
            }
            continue;
        }
        ++visible;
        hasColour = true;
        lastRed = red;
        lastGreen = green;
        lastBlue = blue;
        const bool onPicture = unsigned(column) < viewWidth && unsigned(line) < viewHeight;
        observer.Texel(row, j, texCol, ScreenPoint{column, line}, red, green, blue, onPicture);
        if (!onPicture) continue;
        const std::uint32_t offset = std::uint32_t(line) * stride + 3 * std::uint32_t(column);
        if constexpr (kBuffered) {
            out[writes++] = {offset, blue, green, red};
        } else {
            bits[offset] = blue;
            bits[offset + 1] = green;
            bits[offset + 2] = red;
        }
    }
    if (!raised) row.texelsDone = longitudes;
    row.visible = visible;
    row.writeCount = writes;
    row.hasColour = hasColour;
    row.red = lastRed;
    row.green = lastGreen;
    row.blue = lastBlue;
}

}  // namespace terrella
