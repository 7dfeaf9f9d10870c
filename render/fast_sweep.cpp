#include "render/fast_sweep.h"

#include <emmintrin.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#include "render/shading_kernel.h"
#include "view/view_fields.h"

namespace terrella {
namespace {

// The view state the fast sweep relies on, as it was when the sweep began.
struct Snapshot {
    TDraw3D setUp;  // the set-up fields of view/view_fields.h; no picture
    const std::uint8_t* bits;
    int picture_width, picture_height, stride;

    explicit Snapshot(const TDraw3D& v)
        : bits(v.ViewPicture.Bits()), picture_width(v.ViewPicture.Width()), picture_height(v.ViewPicture.Height()),
          stride(v.ViewPicture.Stride()) {
        CopyFields(FieldRole::SetUp, v, setUp);
    }

    bool Matches(const TDraw3D& v) const {
        return SameFields(FieldRole::SetUp, setUp, v) && bits == v.ViewPicture.Bits() &&
               picture_width == v.ViewPicture.Width() && picture_height == v.ViewPicture.Height() &&
               stride == v.ViewPicture.Stride();
    }
};

// One pixel write kept for later, when rows are computed out of order.
struct PixelWrite {
    std::uint32_t offset;
    std::uint8_t blue, green, red;
};

// A latitude row of the current band: its input and what computing it gave.
struct RowWork {
    int tex_row = 0;
    double theta = 0;
    Extended cos_theta = 0, sin_theta = 0;
    const std::uint8_t* texels = nullptr;  // nullptr: the row lies outside the texture
    // What computing it gave.
    std::int64_t texels_done = 0, visible = 0;
    bool has_colour = false;  // whether a texel set the colour
    std::uint8_t red = 0, green = 0, blue = 0;
    int error_at = -1;        // longitude index of the texel that raised, -1 for none
    std::exception_ptr error;
    PixelWrite* writes = nullptr;
    int write_count = 0;
    std::atomic<int> ready{0};
};

// Everything per pass: the longitude tables, the margins, the row buffers.
class FastSweep {
public:
    FastSweep(const TDraw3D& view, int width, int first_column, int view_width, int view_height)
        : snap_(view), view_width_(view_width), view_height_(view_height) {
        ok_ = Prepare(width, first_column);
    }

    bool Usable() const { return ok_; }

    // A second thread computes rows too; their pixels then wait in per-row buffers.
    void StartWorker() {
        writes_.resize(std::size_t(kRefreshRows) * std::size_t(longitudes_));
        for (int i = 0; i < kRefreshRows; ++i) rows_[i].writes = writes_.data() + std::size_t(i) * longitudes_;
        worker_candidates_.resize(std::size_t(longitudes_));
        worker_ = std::thread(&FastSweep::WorkerLoop, this);
    }
    ~FastSweep() {
        if (!worker_.joinable()) return;
        next_row_.store(kRefreshRows);  // no more rows to take
        stop_.store(true);
        band_id_.fetch_add(1);
        band_id_.notify_all();
        worker_.join();
    }

    // Runs the sweep from the current row on; returns with Theta past its end, or throws,
    // or returns false after a ProcessMessages that changed the state (the caller goes on
    // literally from `tex_row`).
    bool Run(TDraw3D& view, const Picture& texture, int height, int& tex_row, RenderHost& host,
             RenderCounts& counts);

private:
    bool Prepare(int width, int first_column);
    int PlanBand(const TDraw3D& view, const Picture& texture, int tex_row);
    // What computing a row has got through so far. Passed and returned by value, so that the hot loop keeps it in registers.
    struct Tally {
        std::int64_t visible = 0;
        int writes = 0;
        bool has_colour = false;
        bool raised = false;  // the texel raised; the row's error fields say where and what
        std::uint8_t red = 0, green = 0, blue = 0;
    };
    template <bool kBuffered>
    void ComputeRow(RowWork& row, std::uint8_t* bits, std::int32_t* candidate) const;
    template <bool kBuffered>
    Tally ExactTexel(RowWork& row, int j, std::uint8_t* bits, Tally tally) const;
    void Finish(TDraw3D& view, const RowWork& row, RenderCounts& counts, bool buffered) const;
    void WorkerLoop();

    Snapshot snap_;
    int view_width_, view_height_;
    bool ok_ = false;
    int texture_width_ = 0;  // of the picture itself, read again every band

    // Longitudes: Phi before each texel of a row, and after the last one.
    int longitudes_ = 0;
    std::vector<double> phi_;
    std::vector<Extended> cos2_, sin2_;  // 2 cos φ, 2 sin φ as SpherePoint forms them
    std::vector<double> cos2d_, sin2d_;
    std::vector<std::int32_t> column_;
    // Per thread: the longitudes of a row that may face the eye.
    std::vector<std::int32_t> candidates_, worker_candidates_;
    ShadingSetup shading_;
    double margin_x_ = 0, margin_y_ = 0, margin_dot_ = 0;

    // The band of rows between two refreshes (at most 50).
    RowWork rows_[kRefreshRows];
    std::atomic<int> band_size_{0};
    std::vector<PixelWrite> writes_;
    std::uint8_t* bits_ = nullptr;

    // The second core.
    std::thread worker_;
    std::atomic<int> band_id_{0};
    std::atomic<int> next_row_{0};
    std::atomic<bool> stop_{false};
};

bool Finite(double x) { return std::isfinite(x); }

bool FastSweep::Prepare(int width, int first_column) {
    const TDraw3D& s = snap_.setUp;
    for (double x : {s.PhiStart, s.PhiStep, s.PhiEnd, s.SX, s.SY, s.OX, s.OY, s.AxisX.X, s.AxisX.Y, s.AxisY.X,
                     s.AxisY.Y, s.AxisZ.X, s.AxisZ.Y, s.Normal.x, s.Normal.y, s.Normal.z, s.Light.x, s.Light.y,
                     s.Light.z, s.Eye.x, s.Eye.y, s.Eye.z})
        if (!Finite(x)) return false;
    if (!(s.PhiStep > 0)) return false;

    // The longitude sequence, as the literal sweep accumulates it. A sum that overflows
    // raises in the middle of the first row: the literal sweep does that.
    const std::size_t most = std::size_t(width) * 4 + 16;
    double phi = s.PhiStart;
    int column = first_column;
    try {
        do {
            if (phi_.size() >= most || phi_.size() >= (1u << 24)) return false;
            phi_.push_back(phi);
            column_.push_back(column);
            phi = StoreDouble(Extended(phi) + s.PhiStep);
            if (++column >= width) column = 0;
        } while (phi <= s.PhiEnd);
    } catch (const Error&) {
        return false;
    }
    longitudes_ = int(phi_.size());
    phi_.push_back(phi);
    candidates_.resize(longitudes_);
    cos2_.resize(longitudes_);
    sin2_.resize(longitudes_);
    cos2d_.resize(longitudes_);
    sin2d_.resize(longitudes_);
    for (int j = 0; j < longitudes_; ++j) {
        cos2_[j] = cosl(phi_[j]) * 2;
        sin2_[j] = sinl(phi_[j]) * 2;
        cos2d_[j] = double(cos2_[j]);
        sin2d_[j] = double(sin2_[j]);
    }

    // Margins. The double point differs from the stored one by at most 4.1 · 2^-53 of a
    // component (|P| ≤ 2: 9.1e-16); the double projection, offset and dot products add a
    // few roundings of their own. Each margin is ten times the sum, or more.
    const double ax = std::fabs(s.AxisX.X) + std::fabs(s.AxisY.X) + std::fabs(s.AxisZ.X);
    const double ay = std::fabs(s.AxisX.Y) + std::fabs(s.AxisY.Y) + std::fabs(s.AxisZ.Y);
    const double reach_x = std::fabs(s.SX) * ax * 2.0001 + std::fabs(s.OX);
    const double reach_y = std::fabs(s.SY) * ay * 2.0001 + std::fabs(s.OY);
    // Beyond this a projected point could leave the 32-bit range and raise: leave those
    // views to the literal sweep, which raises where the steps do.
    if (!(reach_x < 2e9 && reach_y < 2e9 && ax < 1e6 && ay < 1e6)) return false;
    margin_x_ = 1e-13 * (std::fabs(s.SX) * ax * 2.5 + std::fabs(s.OX) + 1);
    margin_y_ = 1e-13 * (std::fabs(s.SY) * ay * 2.5 + std::fabs(s.OY) + 1);
    const double n = std::fabs(s.Normal.x) + std::fabs(s.Normal.y) + std::fabs(s.Normal.z);
    if (!(n < 1e6)) return false;
    margin_dot_ = 1e-13 * n;
    shading_ = ShadingSetup::For(s.Eye, s.Light);
    return true;
}

// Lists the rows up to the next refresh (or the end of the sweep) with their latitudes.
int FastSweep::PlanBand(const TDraw3D& view, const Picture& texture, int tex_row) {
    texture_width_ = texture.Width();
    double theta = view.Theta;
    int count = 0;
    for (;;) {
        RowWork& row = rows_[count++];
        row.tex_row = --tex_row;
        row.theta = theta;
        row.cos_theta = cosl(theta);
        row.sin_theta = sinl(theta);
        row.texels = tex_row >= 0 && tex_row < texture.Height() ? texture.ScanLine(tex_row) : nullptr;
        row.texels_done = row.visible = 0;
        row.has_colour = false;
        row.error_at = -1;
        row.error = nullptr;
        row.write_count = 0;
        row.ready.store(0, std::memory_order_relaxed);
        try {
            theta = StoreDouble(Extended(theta) + snap_.setUp.ThetaStep);
        } catch (const Error&) {
            break;  // the sum overflows: Run raises it after drawing this row, as the steps do
        }
        if (tex_row % kRefreshRows == 0 || !(theta <= snap_.setUp.ThetaEnd) || count == kRefreshRows) break;
    }
    return count;
}

// The literal steps for one texel whose double form came too near a decision, or that
// raises. Kept out of line: the hot loop stays small and its state in registers.
template <bool kBuffered>
[[gnu::noinline]] FastSweep::Tally FastSweep::ExactTexel(RowWork& row, int j, std::uint8_t* bits,
                                                         Tally tally) const {
    const TDraw3D& s = snap_.setUp;
    bool screened = false;
    try {
        const TVector p{StoreDouble(cos2_[j] * row.cos_theta), StoreDouble(sin2_[j] * row.cos_theta),
                        StoreDouble(2 * row.sin_theta)};
        const double qx =
            StoreDouble(Extended(s.AxisX.X) * p.x + Extended(s.AxisY.X) * p.y + Extended(s.AxisZ.X) * p.z);
        const double qy =
            StoreDouble(Extended(s.AxisX.Y) * p.x + Extended(s.AxisY.Y) * p.y + Extended(s.AxisZ.Y) * p.z);
        const int column = Round(Extended(s.SX) * qx + s.OX);
        const int line = Round(Extended(s.OY) - Extended(s.SY) * qy);
        screened = true;
        if (!(TDraw3D::Dot(s.Normal, p) > 0)) return tally;
        ++tally.visible;
        const int tex_col = column_[j];
        if (!row.texels || tex_col >= texture_width_) throw Error(kScanLineOutOfRange);
        const std::uint8_t* texel = row.texels + 3 * std::size_t(tex_col);
        tally.red = texel[2];
        tally.green = texel[1];
        tally.blue = texel[0];
        tally.has_colour = true;
        TVector to_centre, to_eye;
        ShadeExact(p, s.Eye, s.Light, tally.red, tally.green, tally.blue, to_centre, to_eye);
        if (column < 0 || column >= view_width_ || line < 0 || line >= view_height_) return tally;
        const std::uint32_t offset = std::uint32_t(line) * std::uint32_t(snap_.stride) + 3 * std::uint32_t(column);
        if constexpr (kBuffered) {
            row.writes[tally.writes++] = {offset, tally.blue, tally.green, tally.red};
        } else {
            bits[offset] = tally.blue;
            bits[offset + 1] = tally.green;
            bits[offset + 2] = tally.red;
        }
    } catch (...) {
        // The texel counts as projected once its pixel was rounded.
        row.error_at = j;
        row.error = std::current_exception();
        row.texels_done = j + (screened ? 1 : 0);
        tally.raised = true;
    }
    return tally;
}


template <bool kBuffered>
void FastSweep::ComputeRow(RowWork& row, std::uint8_t* bits, std::int32_t* candidate) const {
    const TDraw3D& s = snap_.setUp;
    const double ct = double(row.cos_theta);
    const double pz = StoreDouble(2 * row.sin_theta);  // the stored z itself: the same in both forms
    // Per row, the point's x and y are c[j]·ct and s[j]·ct: the facing, the column and the
    // line are each two products and a constant. Regrouped, they differ from the literal
    // values by a few roundings of their largest term, well inside the margins.
    const double fc = s.Normal.x * ct, fs = s.Normal.y * ct, f0 = s.Normal.z * pz;
    const double xc = s.SX * s.AxisX.X * ct, xs = s.SX * s.AxisY.X * ct, x0 = s.SX * s.AxisZ.X * pz + s.OX;
    const double yc = -s.SY * s.AxisX.Y * ct, ys = -s.SY * s.AxisY.Y * ct, y0 = s.OY - s.SY * s.AxisZ.Y * pz;
    // Likewise the shading's two numbers. Dot(−P, Eye − P) = |P|² − P · Eye with |P|² = 4
    // to within 2e-15; both stay far inside the shading's margins.
    const TVector& eye = shading_.eye;
    const TVector& half_light = shading_.half_light;
    const double ec = eye.x * ct, es = eye.y * ct, e0 = 4 - eye.z * pz;
    const double lc = half_light.x * ct, ls = half_light.y * ct, l0 = -(half_light.z * pz);
    const double margin_dot = margin_dot_;
    // Lanes: column and line; eye side and cosine.
    const __m128d pixel_c = _mm_set_pd(yc, xc), pixel_s = _mm_set_pd(ys, xs), pixel_0 = _mm_set_pd(y0, x0);
    const __m128d edge = _mm_set_pd(0.5 - margin_y_, 0.5 - margin_x_), sign_bit = _mm_set1_pd(-0.0);
    const __m128d shade_c = _mm_set_pd(lc, ec), shade_s = _mm_set_pd(ls, es), shade_0 = _mm_set_pd(l0, e0);
    const std::uint32_t stride = std::uint32_t(snap_.stride);
    const std::uint8_t* texels = row.texels;
    const int texture_width = texels ? texture_width_ : 0;
    const unsigned view_width = unsigned(view_width_), view_height = unsigned(view_height_);
    const double* cos2 = cos2d_.data();
    const double* sin2 = sin2d_.data();
    const std::int32_t* columns = column_.data();
    PixelWrite* out = row.writes;
    // The tally as plain locals: a struct whose address or copy crosses the call below
    // would be kept in memory for the whole loop.
    std::int64_t visible = 0;
    int writes = 0;
    bool has_colour = false, raised = false;
    std::uint8_t last_red = 0, last_green = 0, last_blue = 0;
    const int longitudes = longitudes_;
    // First the texels that may face the eye; the others are hidden for sure, and no pixel
    // of theirs can raise. A short loop apart, so that it runs at full speed.
    int candidates = 0;
    for (int j = 0; j < longitudes; ++j) {
        candidate[candidates] = j;
        candidates += fc * cos2[j] + fs * sin2[j] + f0 > -margin_dot;
    }
    for (int i = 0; i < candidates; ++i) {
        const int j = candidate[i];
        const double c = cos2[j], sn = sin2[j];
        const double facing = fc * c + fs * sn + f0;
        // Column and line side by side in one register, then the shading's two numbers.
        const __m128d cc = _mm_set1_pd(c), ss = _mm_set1_pd(sn);
        const __m128d v = _mm_add_pd(_mm_add_pd(_mm_mul_pd(pixel_c, cc), _mm_mul_pd(pixel_s, ss)), pixel_0);
        const __m128i rounded = _mm_cvtpd_epi32(v);  // to nearest, ties to even
        const __m128d off = _mm_andnot_pd(sign_bit, _mm_sub_pd(v, _mm_cvtepi32_pd(rounded)));
        const bool clear_of_ties = _mm_movemask_pd(_mm_cmplt_pd(off, edge)) == 3;
        const int column = _mm_cvtsi128_si32(rounded);
        const int line = _mm_cvtsi128_si32(_mm_shuffle_epi32(rounded, 1));
        const int tex_col = columns[j];
        bool decided = facing >= margin_dot && clear_of_ties && tex_col < texture_width;
        std::uint8_t red = 0, green = 0, blue = 0;
        if (decided) [[likely]] {
            const std::uint8_t* texel = texels + 3 * std::size_t(tex_col);
            red = texel[2];
            green = texel[1];
            blue = texel[0];
            const __m128d shade = _mm_sub_pd(shade_0, _mm_add_pd(_mm_mul_pd(shade_c, cc), _mm_mul_pd(shade_s, ss)));
            decided = ShadeFastFrom(_mm_cvtsd_f64(shade), _mm_cvtsd_f64(_mm_unpackhi_pd(shade, shade)), shading_, red,
                                    green, blue);
        }
        if (!decided) [[unlikely]] {
            Tally tally{visible, writes, has_colour, false, last_red, last_green, last_blue};
            tally = ExactTexel<kBuffered>(row, j, bits, tally);
            visible = tally.visible;
            writes = tally.writes;
            has_colour = tally.has_colour;
            last_red = tally.red;
            last_green = tally.green;
            last_blue = tally.blue;
            if (tally.raised) {
                raised = true;
                break;
            }
            continue;
        }
        ++visible;
        has_colour = true;
        last_red = red;
        last_green = green;
        last_blue = blue;
        if (unsigned(column) >= view_width || unsigned(line) >= view_height) continue;
        const std::uint32_t offset = std::uint32_t(line) * stride + 3 * std::uint32_t(column);
        if constexpr (kBuffered) {
            out[writes++] = {offset, blue, green, red};
        } else {
            bits[offset] = blue;
            bits[offset + 1] = green;
            bits[offset + 2] = red;
        }
    }
    if (!raised) row.texels_done = longitudes;
    row.visible = visible;
    row.write_count = writes;
    row.has_colour = has_colour;
    row.red = last_red;
    row.green = last_green;
    row.blue = last_blue;
}

// Brings the view state, the counts and (when buffered) the picture to where the literal
// sweep has them at the end of this row, or at the texel that raised.
void FastSweep::Finish(TDraw3D& view, const RowWork& row, RenderCounts& counts, bool buffered) const {
    ++counts.rows;
    counts.texels += row.texels_done;
    counts.visible += row.visible;
    if (buffered) {
        for (int i = 0; i < row.write_count; ++i) {
            const PixelWrite& w = row.writes[i];
            bits_[w.offset] = w.blue;
            bits_[w.offset + 1] = w.green;
            bits_[w.offset + 2] = w.red;
        }
    }
    const int last = row.error ? row.error_at : longitudes_ - 1;
    view.P = {StoreDouble(cos2_[last] * row.cos_theta), StoreDouble(sin2_[last] * row.cos_theta),
              StoreDouble(2 * row.sin_theta)};
    view.Phi = row.error ? phi_[last] : phi_[longitudes_];
    if (row.has_colour) {
        view.Red = row.red;
        view.Green = row.green;
        view.Blue = row.blue;
    }
    if (row.error) std::rethrow_exception(row.error);
}

void FastSweep::WorkerLoop() {
    int seen = 0;
    for (;;) {
        band_id_.wait(seen);
        seen = band_id_.load();
        if (stop_.load()) return;
        for (int i; (i = next_row_.fetch_add(1)) < band_size_;) {
            ComputeRow<true>(rows_[i], bits_, worker_candidates_.data());
            rows_[i].ready.store(1, std::memory_order_release);
            rows_[i].ready.notify_one();
        }
    }
}

bool FastSweep::Run(TDraw3D& view, const Picture& texture, int height, int& tex_row, RenderHost& host,
                    RenderCounts& counts) {
    const bool buffered = worker_.joinable();
    bits_ = view.ViewPicture.Bits();
    for (;;) {
        band_size_ = PlanBand(view, texture, tex_row);
        if (buffered) {
            next_row_.store(0);
            band_id_.fetch_add(1, std::memory_order_release);
            band_id_.notify_one();
        }
        // In order: take a row to compute when the next one to finish is not ready yet.
        for (int done = 0; done < band_size_; ++done) {
            RowWork& row = rows_[done];
            if (buffered) {
                while (!row.ready.load(std::memory_order_acquire)) {
                    const int i = next_row_.fetch_add(1);
                    if (i >= band_size_) {
                        row.ready.wait(0, std::memory_order_acquire);
                        break;
                    }
                    ComputeRow<true>(rows_[i], bits_, candidates_.data());
                    rows_[i].ready.store(1, std::memory_order_release);
                }
            } else {
                ComputeRow<false>(row, bits_, candidates_.data());
            }
            tex_row = row.tex_row;
            Finish(view, row, counts, buffered);
            view.Theta = StoreDouble(Extended(view.Theta) + view.ThetaStep);
            ReportProgress(host, height, tex_row);
        }
        if (tex_row % kRefreshRows == 0) {
            host.Repaint();
            host.ProcessMessages();
            if (!(view.Theta <= view.ThetaEnd)) return true;
            if (!snap_.Matches(view)) return false;
        } else if (!(view.Theta <= view.ThetaEnd)) {
            return true;
        }
    }
}

unsigned UsableCpus() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return unsigned(CPU_COUNT(&set));
}

}  // namespace

bool RunFastSweep(TDraw3D& view, const Picture& texture, int width, int height, int firstColumn, int& texRow,
                  RenderHost& host, RenderCounts& counts) {
    FastSweep fast(view, width, firstColumn, view.ViewPicture.Width(), view.ViewPicture.Height());
    if (!fast.Usable()) return false;
    // A second core pays off once a band holds enough texels.
    if (UsableCpus() > 1 && width >= 256) {
        try {
            fast.StartWorker();
        } catch (const std::system_error&) {
            // No thread to be had: one core does it all.
        }
    }
    return fast.Run(view, texture, height, texRow, host, counts);
}

}  // namespace terrella
