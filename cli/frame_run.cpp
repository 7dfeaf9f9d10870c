#include "cli/frame_run.h"

#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "cli/animation.h"
#include "cli/render_run.h"
#include "cli/terminal_bar.h"
#include "numeric/error.h"
#include "numeric/number_text.h"
#include "pictures/picture_file.h"
#include "pictures/whole_file.h"
#include "render/render_view.h"
#include "view/gestures.h"
#include "view/sun.h"

namespace terrella::cli {
namespace {

// Rendered frames that may wait for the writer: enough to keep it busy, few enough that
// memory stays small (2.25 MB each).
constexpr std::size_t kMostWaiting = 3;

double Number(const std::string& text) { return TextToNumber(text).value; }

// A bar on the terminal counting the frames written, redrawn after each.
class FrameBar {
public:
    FrameBar(std::FILE* err, bool enabled, int frames) : bar_(err, enabled), frames_(frames) {}

    void Count(int written) {
        char label[40];
        std::snprintf(label, sizeof label, "%d/%d frames", written, frames_);
        bar_.Draw(written, frames_, label);
    }
    void Finish() { bar_.Finish(); }

private:
    TerminalBar bar_;
    int frames_;
};

// The frames' files and the animation, written in frame order on a thread of its own while
// the next frames render. After a failure it writes nothing more.
class FrameWriter {
public:
    FrameWriter(const Options& options, FrameBar& bar) : options_(options), bar_(bar) {
        if (const auto kind = AnimationKindOf(options.animation))
            animation_ = std::make_unique<AnimationEncoder>(*kind, kViewWidth, kViewHeight, options.fps);
        thread_ = std::thread([this] { Run(); });
    }
    ~FrameWriter() { Drain(); }

    // A picture to render the next frame into: one already written, or a new one. The pass
    // overwrites every pixel of it before it draws.
    Picture TakeFree() {
        std::lock_guard lock(mutex_);
        if (free_.empty()) return Picture(kViewWidth, kViewHeight, Picture::Unfilled{});
        Picture picture = std::move(free_.back());
        free_.pop_back();
        return picture;
    }

    // Frame `index`, rendered; waits while kMostWaiting frames wait. False once writing failed.
    bool Push(int index, Picture picture) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return waiting_.size() < kMostWaiting || !error_.empty(); });
        if (!error_.empty()) return false;
        waiting_.emplace_back(index, std::move(picture));
        changed_.notify_all();
        return true;
    }

    // Waits until every frame pushed is written and ends the thread. Returns the error that
    // stopped the writing, or an empty text.
    std::string Drain() {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) thread_.join();
        return error_;
    }

    // After Drain without an error: the animation, when one was asked for.
    void WriteAnimation() {
        if (!animation_) return;
        WriteWholeFile(options_.animation, animation_->Finish());
    }

private:
    void Run() {
        int written = 0;
        for (;;) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return !waiting_.empty() || closing_; });
            if (waiting_.empty()) return;
            auto [index, picture] = std::move(waiting_.front());
            waiting_.pop_front();
            lock.unlock();
            std::string error;
            try {
                SavePicture(picture, options_.frames > 1 ? FrameFileName(options_.output, index) : options_.output);
                if (animation_) animation_->Add(picture);
            } catch (const Error& e) {
                error = e.what();
            } catch (const std::bad_alloc&) {
                error = "Out of memory";
            }
            lock.lock();
            free_.push_back(std::move(picture));
            if (!error.empty()) {
                error_ = error;
                waiting_.clear();  // later frames may not be written before this one
            }
            changed_.notify_all();
            if (!error.empty()) return;
            lock.unlock();
            bar_.Count(++written);
        }
    }

    const Options& options_;
    FrameBar& bar_;
    std::unique_ptr<AnimationEncoder> animation_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<int, Picture>> waiting_;
    std::vector<Picture> free_;
    std::string error_;
    bool closing_ = false;
    std::thread thread_;  // last: starts after everything it uses
};

}  // namespace

bool AsksForFrames(const Options& options) { return options.framesGiven || options.sun || options.lookAt; }

ViewParameters FrameParameters(const Options& options, int k) {
    const ParameterTexts& texts = options.parameters;
    ViewParameters values;
    values.X1 = Number(texts.X1);
    values.X2 = Number(texts.X2);
    values.Y1 = Number(texts.Y1);
    values.AlfaView = Number(texts.AlfaView);
    values.BetaView = Number(texts.BetaView);
    values.D = Number(texts.D);
    values.AlfaLight = Number(texts.AlfaLight);
    values.BetaLight = Number(texts.BetaLight);
    if (options.lookAt) {
        // The set-up cannot look from the equator itself; the state records the angle used.
        values.BetaView = options.lookAt->latitude == 0 ? kOffTheEquator : options.lookAt->latitude;
        // Longitude 0 would make the view set-up divide by zero; 360 is the same meridian.
        values.AlfaView = options.lookAt->longitude == 0 ? 360 : options.lookAt->longitude;
    }
    if (options.sun) {
        const SubsolarPoint sun = SunOverhead(*options.sun);
        values.AlfaLight = sun.longitude;
        values.BetaLight = sun.latitude;
    }
    values.AlfaView = values.AlfaView + (options.turnView * k) / options.frames;
    values.AlfaLight = values.AlfaLight + (options.turnLight * k) / options.frames;
    return values;
}

StateJsonValue FrameStateFields(const Options& options, const std::vector<FrameRecord>& frames) {
    StateJsonValue out = StateJsonValue::object();
    StateJsonValue list = StateJsonValue::array();
    for (const FrameRecord& f : frames) {
        StateJsonValue frame;
        frame["alfa_view"] = f.alfaView;
        frame["beta_view"] = f.betaView;
        frame["alfa_light"] = f.alfaLight;
        frame["rows"] = f.counts.rows;
        frame["texels"] = f.counts.texels;
        frame["visible"] = f.counts.visible;
        list.push_back(std::move(frame));
    }
    out["frames"] = std::move(list);
    if (options.sun) {
        const SubsolarPoint sun = SunOverhead(*options.sun);
        out["sun"] = {{"lat", sun.latitude}, {"lon", sun.longitude}};
    }
    return out;
}

int RunFrames(const Options& options, std::FILE* err) {
    TDraw3D view;
    view.InitPicture(kViewWidth, kViewHeight);
    RenderCounts counts;
    std::vector<FrameRecord> records;
    std::string error;
    FrameBar bar(err, !options.quiet && ::isatty(::fileno(err)), options.frames);
    try {
        InputPictures pictures;
        try {
            pictures = LoadInputPictures(options);
        } catch (...) {
            // As a single run: the state shows the parameters the first frame would have used.
            ReadParameters(view, FrameParameters(options, 0));
            throw;
        }
        FrameWriter writer(options, bar);
        RenderHost quiet;  // the bar counts frames, not rows
        SweepTablesCache tables;
        RenderPictures frame = pictures.ForRender();
        frame.tables = &tables;
        for (int k = 0; k < options.frames; ++k) {
            const ViewParameters values = FrameParameters(options, k);
            records.push_back({values.AlfaView, values.BetaView, values.AlfaLight, {}});
            view.ViewPicture = writer.TakeFree();
            try {
                RenderView(view, values, frame, quiet, counts);
            } catch (...) {
                records.back().counts = counts;
                // The frames before this one are written first; a write that failed
                // earlier is the error to report.
                const std::string writeError = writer.Drain();
                if (!writeError.empty()) throw Error(writeError);
                throw;
            }
            records.back().counts = counts;
            if (!writer.Push(k, std::move(view.ViewPicture))) break;
        }
        const std::string writeError = writer.Drain();
        if (!writeError.empty()) throw Error(writeError);
        writer.WriteAnimation();
    } catch (const Error& e) {
        error = e.what();
    } catch (const std::bad_alloc&) {
        error = "Out of memory";
    }
    bar.Finish();
    return FinishRun(options, view, counts, error, FrameStateFields(options, records), err);
}

}  // namespace terrella::cli
