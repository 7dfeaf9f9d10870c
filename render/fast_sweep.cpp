#include "render/fast_sweep.h"

#include <sched.h>

#include <algorithm>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "render/row_kernel.h"
#include "render/texel_steps.h"

namespace terrella {
namespace {

// What an observed pass shows a sparse observer, with the fast sweep finding the texels:
// the visits of the texels it asks about, by the texel-by-texel sweep's own steps, and
// every other pixel write. The kernel reports the visible texels of a row in sweep order;
// a watched texel it does not report faces away, and its visit is shown where the sweep
// passes it.
class ShownTexels {
public:
    ShownTexels(const RowKernel& kernel, const Picture& texture, TexelObserver& observer)
        : kernel_(kernel),
          texture_(texture),
          observer_(observer),
          watched_(observer.Watched()),
          steps_(kernel.State().setUp) {}

    void BeginRow(const RowWork& row) {
        pending_.clear();
        next_ = 0;
        for (const TexelAt& at : watched_) {
            if (at.row != row.texRow) continue;
            for (int j = 0; j < kernel_.Longitudes(); ++j)
                if (kernel_.Column(j) == at.column) pending_.push_back(j);
        }
        std::sort(pending_.begin(), pending_.end());
    }
    // The row ended, or raised at its texel `row.errorAt`.
    void EndRow(const RowWork& row) { ShowHiddenBefore(row, row.error ? row.errorAt : kernel_.Longitudes()); }

    // The kernel's observer.
    void Exact(const RowWork&, int) {}
    void Texel(const RowWork& row, int j, int texCol, ScreenPoint screen, std::uint8_t, std::uint8_t, std::uint8_t,
               bool written) {
        ShowHiddenBefore(row, j);
        const bool watched = next_ < pending_.size() && pending_[next_] == j;
        next_ += watched;
        if (watched || observer_.WantsShadingSteps(row.texRow, texCol, screen))
            Show(row, j);
        else if (written)
            observer_.Written(screen);
    }

private:
    void ShowHiddenBefore(const RowWork& row, int j) {
        for (; next_ < pending_.size() && pending_[next_] < j; ++next_) Show(row, pending_[next_]);
    }
    void Show(const RowWork& row, int j) {
        steps_.Phi = kernel_.Phi(j);
        steps_.Theta = row.theta;
        steps_.P = kernel_.Point(row, j);
        RenderCounts counted;  // the sweep has counted it
        TexelSteps(steps_, texture_, row.texRow, kernel_.Column(j), kernel_.State().pictureWidth,
                   kernel_.State().pictureHeight, &observer_, vectors_, visit_, counted);
        observer_.Visited(visit_);
    }

    const RowKernel& kernel_;
    const Picture& texture_;
    TexelObserver& observer_;
    const std::vector<TexelAt> watched_;
    std::vector<int> pending_;  // longitudes of the row's watched texels not shown yet
    std::size_t next_ = 0;
    TDraw3D steps_;  // the set-up, and the texel's steps
    ShadingVectors vectors_;
    TexelVisit visit_;
};

// The rows between two refreshes form a band. Rows of a band are computed in any order,
// on this thread and one more, and brought into the view in sweep order.
class FastSweep {
public:
    FastSweep(const TDraw3D& view, int width, int height, int firstColumn, SweepTablesCache* tables)
        : kernel_(view, width, height, firstColumn, tables),
          height_(height),
          candidates_(std::size_t(kernel_.Longitudes())) {}

    bool Usable() const { return kernel_.Usable(); }

    // Starts one extra thread that computes rows too; their pixels then wait in per-row
    // buffers until their row's turn.
    void StartWorker() {
        const std::size_t longitudes = std::size_t(kernel_.Longitudes());
        // Left unwritten: a row's buffer is written before it is read, and only as far as it
        // is used, so fresh pages are made only for writes that happen, on the thread making them.
        writes_.reset(new PixelWrite[std::size_t(kRefreshRows) * longitudes]);
        for (int i = 0; i < kRefreshRows; ++i) rows_[i].writes = writes_.get() + std::size_t(i) * longitudes;
        workerCandidates_.resize(longitudes);
        worker_ = std::thread(&FastSweep::WorkerLoop, this);
    }
    ~FastSweep() {
        if (!worker_.joinable()) return;
        nextRow_.store(kRefreshRows);  // no more rows to take
        stop_.store(true);
        bandId_.fetch_add(1);
        bandId_.notify_all();
        worker_.join();
    }

    // Runs the sweep from the current row on; returns true with Theta past its end, or
    // throws, or returns false after a ProcessMessages that changed the state (the caller
    // goes on texel by texel from `texRow`).
    bool Run(TDraw3D& view, const Picture& texture, int height, int& texRow, RenderHost& host, RenderCounts& counts,
             ShownTexels* shown);

    const RowKernel& Kernel() const { return kernel_; }

private:
    int PlanBand(const TDraw3D& view, const Picture& texture, int texRow);
    void Finish(TDraw3D& view, const RowWork& row, RenderCounts& counts, bool buffered) const;
    void WorkerLoop();

    RowKernel kernel_;
    int height_;
    std::vector<std::int32_t> candidates_, workerCandidates_;  // per thread

    // The band of rows between two refreshes (at most 50).
    RowWork rows_[kRefreshRows];
    std::atomic<int> bandSize_{0};
    std::unique_ptr<PixelWrite[]> writes_;
    std::uint8_t* bits_ = nullptr;

    // The extra thread.
    std::thread worker_;
    std::atomic<int> bandId_{0};
    std::atomic<int> nextRow_{0};
    std::atomic<bool> stop_{false};
};

// Lists the rows up to the next refresh (or the end of the sweep) with their latitudes.
int FastSweep::PlanBand(const TDraw3D& view, const Picture& texture, int texRow) {
    const TDraw3D& s = kernel_.State().setUp;
    double theta = view.Theta;
    int count = 0;
    for (;;) {
        --texRow;
        kernel_.Prepare(rows_[count++], height_ - 1 - texRow, texRow, theta, texture);
        try {
            theta = StoreDouble(Extended(theta) + s.ThetaStep);
        } catch (const Error&) {
            break;  // the sum overflows: Run raises it after drawing this row, as the steps do
        }
        if (texRow % kRefreshRows == 0 || !(theta <= s.ThetaEnd) || count == kRefreshRows) break;
    }
    return count;
}

// Brings the view state, the counts and (when buffered) the picture to where the steps
// have them at the end of this row, or at the texel that raised.
void FastSweep::Finish(TDraw3D& view, const RowWork& row, RenderCounts& counts, bool buffered) const {
    ++counts.rows;
    counts.texels += row.texelsDone;
    counts.visible += row.visible;
    if (buffered) {
        for (int i = 0; i < row.writeCount; ++i) {
            const PixelWrite& w = row.writes[i];
            bits_[w.offset] = w.blue;
            bits_[w.offset + 1] = w.green;
            bits_[w.offset + 2] = w.red;
        }
    }
    const int last = row.error ? row.errorAt : kernel_.Longitudes() - 1;
    view.P = kernel_.Point(row, last);
    view.Phi = row.error ? kernel_.Phi(last) : kernel_.Phi(kernel_.Longitudes());
    if (row.hasColour) {
        view.Red = row.red;
        view.Green = row.green;
        view.Blue = row.blue;
    }
    if (row.error) std::rethrow_exception(row.error);
}

void FastSweep::WorkerLoop() {
    int seen = 0;
    for (;;) {
        bandId_.wait(seen);
        seen = bandId_.load();
        if (stop_.load()) return;
        for (int i; (i = nextRow_.fetch_add(1)) < bandSize_;) {
            kernel_.ComputeRow<true>(rows_[i], bits_, workerCandidates_.data());
            rows_[i].ready.store(1, std::memory_order_release);
            rows_[i].ready.notify_one();
        }
    }
}

bool FastSweep::Run(TDraw3D& view, const Picture& texture, int height, int& texRow, RenderHost& host,
                    RenderCounts& counts, ShownTexels* shown) {
    const bool buffered = worker_.joinable();
    bits_ = view.ViewPicture.Bits();
    for (;;) {
        bandSize_ = PlanBand(view, texture, texRow);
        if (buffered) {
            nextRow_.store(0);
            bandId_.fetch_add(1, std::memory_order_release);
            bandId_.notify_one();
        }
        // In order: take a row to compute when the next one to finish is not ready yet.
        for (int done = 0; done < bandSize_; ++done) {
            RowWork& row = rows_[done];
            if (buffered) {
                while (!row.ready.load(std::memory_order_acquire)) {
                    const int i = nextRow_.fetch_add(1);
                    if (i >= bandSize_) {
                        row.ready.wait(0, std::memory_order_acquire);
                        break;
                    }
                    kernel_.ComputeRow<true>(rows_[i], bits_, candidates_.data());
                    rows_[i].ready.store(1, std::memory_order_release);
                }
            } else if (shown) {
                shown->BeginRow(row);
                kernel_.ComputeRow<false>(row, bits_, candidates_.data(), *shown);
                shown->EndRow(row);
            } else {
                kernel_.ComputeRow<false>(row, bits_, candidates_.data());
            }
            texRow = row.texRow;
            Finish(view, row, counts, buffered);
            view.Theta = StoreDouble(Extended(view.Theta) + view.ThetaStep);
            ReportProgress(host, height, texRow);
        }
        if (texRow % kRefreshRows == 0) {
            host.Repaint();
            host.ProcessMessages();
            if (!(view.Theta <= view.ThetaEnd)) return true;
            if (!kernel_.State().Matches(view)) return false;
        } else if (!(view.Theta <= view.ThetaEnd)) {
            return true;
        }
    }
}

unsigned UsableCpus() {
#if defined(__EMSCRIPTEN__)
    return 1;  // WebAssembly here runs one thread
#else
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return unsigned(CPU_COUNT(&set));
#endif
}

}  // namespace

bool RunFastSweep(TDraw3D& view, const Picture& texture, int width, int height, int firstColumn, int& texRow,
                  RenderHost& host, RenderCounts& counts, SweepTablesCache* tables, TexelObserver* observer) {
    FastSweep fast(view, width, height, firstColumn, tables);
    if (!fast.Usable()) return false;
    if (observer) {
        // In sweep order, on this thread: the observer sees the texels as the steps take them.
        ShownTexels shown(fast.Kernel(), texture, *observer);
        return fast.Run(view, texture, height, texRow, host, counts, &shown);
    }
    // One extra thread pays off once a band holds enough texels and a second CPU is there.
    if (UsableCpus() > 1 && width >= 256) {
        try {
            fast.StartWorker();
        } catch (const std::system_error&) {
            // No thread to be had: this one does it all.
        }
    }
    return fast.Run(view, texture, height, texRow, host, counts, nullptr);
}

}  // namespace terrella
