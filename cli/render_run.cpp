#include "cli/render_run.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "cli/state_inspection.h"
#include "cli/terminal_bar.h"
#include "numeric/error.h"
#include "pictures/both_at_once.h"
#include "pictures/picture_file.h"
#include "pictures/whole_file.h"
#include "render/compare.h"
#include "view/scene.h"
#include "view/view_fields.h"

namespace terrella::cli {
namespace {

// The pass's gauge on the terminal, redrawn only when the percentage changes.
class TerminalHost : public RenderHost {
public:
    TerminalHost(std::FILE* err, bool enabled) : bar_(err, enabled) {}

    void SetProgress(int percent) override {
        if (percent == last_) return;
        last_ = percent;
        char label[8];
        std::snprintf(label, sizeof label, "%3d%%", percent);
        bar_.Draw(percent, 100, label);
    }
    void Finish() { bar_.Finish(); }

private:
    TerminalBar bar_;
    int last_ = -1;
};

StateJsonValue ValueJson(double value) { return value; }
StateJsonValue ValueJson(TVector value) { return {value.x, value.y, value.z}; }
StateJsonValue ValueJson(TPoint2D value) { return {value.X, value.Y}; }
StateJsonValue ValueJson(std::uint8_t value) { return value; }

// The texts as a scene holds them, so that a state file opens as a scene: the scene writer's
// own "parameters", keys and all.
StateJsonValue ParametersJson(const ParameterTexts& texts) {
    Scene scene;
    scene.parameters = texts;
    return StateJsonValue::parse(WriteScene(scene)).at("parameters");
}

}  // namespace

std::string StateJson(const TDraw3D& v, const RenderCounts& counts, const std::string& error,
                      const ParameterTexts& texts, const StateJsonValue& moreFields) {
    StateJsonValue out = StateJsonValue::object();
    ForEachViewField([&](const ViewField& f, auto member) {
        if (f.inStateFile) out[f.name] = ValueJson(v.*member);
    });
    out["rows"] = counts.rows;
    out["texels"] = counts.texels;
    out["visible"] = counts.visible;
    out["error"] = error.empty() ? StateJsonValue(nullptr) : StateJsonValue(error);
    out["parameters"] = ParametersJson(texts);
    if (moreFields.is_object()) out.update(moreFields);
    // A message may quote bytes of a file name that are no UTF-8: written as U+FFFD.
    return out.dump(2, ' ', false, StateJsonValue::error_handler_t::replace) + "\n";
}

InputPictures LoadInputPictures(const Options& options,
                                const std::function<void(const Picture& background)>& afterBackground) {
    InputPictures pictures;
    // The texture beside the background; the background's message still comes first, as when
    // the two are read one after the other.
    BothAtOnce(
        [&] {
            LoadPicture(options.background, pictures.background, BackgroundFor(kViewWidth, kViewHeight));
            if (afterBackground) afterBackground(pictures.background);
        },
        [&] { LoadPicture(options.texture, pictures.texture, kTexture); });
    return pictures;
}

void WriteViewPicture(const TDraw3D& view, const std::string& fileName) { SavePicture(view.ViewPicture, fileName); }

void WriteState(const std::string& fileName, const TDraw3D& view, const RenderCounts& counts, const std::string& error,
                const ParameterTexts& texts, const StateJsonValue& moreFields) {
    WriteWholeFile(fileName, StateJson(view, counts, error, texts, moreFields));
}

int FinishRun(const Options& options, const TDraw3D& view, const RenderCounts& counts, std::string error,
              const StateJsonValue& moreFields, std::FILE* err) {
    if (!options.state.empty()) {
        // Which mapping drew the picture, and the inverse mapping's filter.
        StateJsonValue fields = StateJsonValue::object();
        fields["mapping"] = NameOf(kMappings, options.mapping);
        fields["filter"] = NameOf(kTextureFilters, options.compare.filter);
        if (moreFields.is_object()) fields.update(moreFields);
        try {
            WriteState(options.state, view, counts, error, options.parameters, fields);
        } catch (const Error& e) {
            if (error.empty())
                error = e.what();
            else
                std::fprintf(err, "terrella-render: %s\n", e.what());
        }
    }
    if (error.empty()) return 0;
    std::fprintf(err, "terrella-render: %s\n", error.c_str());
    return 1;
}

void SaveSceneFile(const Options& options) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::absolute(fs::path(options.saveScene)).parent_path();
    const auto nameOf = [&folder](const std::string& picture, const std::string& shipped) {
        if (picture == shipped) return std::string();
        return fs::absolute(fs::path(picture)).lexically_relative(folder).string();
    };
    Scene scene;
    scene.parameters = options.parameters;
    scene.texture = nameOf(options.texture, options.shippedTexture);
    scene.background = nameOf(options.background, options.shippedBackground);
    scene.coverage = !options.coverage.empty();
    if (!options.probes.empty()) scene.probe = ScenePixel{options.probes.front().X, options.probes.front().Y};
    scene.compare = options.compare;
    WriteWholeFile(options.saveScene, WriteScene(scene));
}

int RunRender(const Options& options, std::FILE* err) {
    TDraw3D view;
    RenderCounts counts;
    std::string error;
    TerminalHost host(err, !options.quiet && ::isatty(::fileno(err)));
    // Probes and coverage watch the very pass that draws the picture written.
    const bool inspected = !options.probes.empty() || !options.coverage.empty();
    Inspection inspection(inspected ? kViewWidth : 0, inspected ? kViewHeight : 0);
    for (const ScreenPoint pixel : options.probes) inspection.ProbePixel(pixel);
    try {
        const bool inverse = options.mapping == Mapping::Inverse;
        const bool compared = !options.compareOutput.empty();
        // The forward pass starts by copying the background over the whole view. A background
        // of the view's own size can be the view picture itself: one fresh picture and one
        // copy fewer.
        const auto fitsView = [&](const Picture& background) {
            return !inverse && !compared && background.Width() == kViewWidth && background.Height() == kViewHeight;
        };
        InputPictures pictures;
        try {
            // Any other view picture is made white while the texture is read.
            pictures = LoadInputPictures(options, [&](const Picture& background) {
                if (!fitsView(background)) view.InitPicture(kViewWidth, kViewHeight);
            });
        } catch (...) {
            // The parameters are read even when a picture fails to load, so that the state
            // file shows them; a parameter that raises reports its own message instead. The
            // view picture is white then, whichever picture failed.
            if (view.ViewPicture.Empty()) view.InitPicture(kViewWidth, kViewHeight);
            ReadParameters(view, options.parameters);
            throw;
        }
        const bool backgroundIsView = fitsView(pictures.background);
        if (backgroundIsView) view.ViewPicture = std::move(pictures.background);
        const RenderPictures forRender =
            backgroundIsView ? PicturesOf(pictures.texture, view.ViewPicture) : pictures.ForRender();
        if (!inverse || compared) {
            if (inspected)
                RenderView(view, options.parameters, forRender, host, counts, inspection);
            else
                RenderView(view, options.parameters, forRender, host, counts);
        }
        host.Finish();
        if (inverse && !compared) {
            InverseView(view, options.parameters, pictures.ForRender(), options.compare.filter);
        } else if (compared) {
            // Its own view state: the forward picture stays for the divided one.
            TDraw3D inverseView;
            inverseView.InitPicture(kViewWidth, kViewHeight);
            InverseView(inverseView, options.parameters, pictures.ForRender(), options.compare.filter);
            SavePicture(DividedPicture(view.ViewPicture, inverseView.ViewPicture, options.compare.divider),
                        options.compareOutput);
            if (inverse) view = std::move(inverseView);
        }
        WriteViewPicture(view, options.output);
        if (!options.coverage.empty()) {
            const Picture map = CoverageMap(inspection.coverage, view.ViewPicture);
            SavePicture(map, options.coverage);
        }
    } catch (const Error& e) {
        error = e.what();
    } catch (const std::bad_alloc&) {
        error = "Out of memory";
    }
    host.Finish();
    return FinishRun(options, view, counts, error,
                     inspected ? InspectionStateFields(inspection, view.ViewPicture) : StateJsonValue(), err);
}

}  // namespace terrella::cli
