#pragma once
// One headless render in three steps: load the pictures, render, write the picture and the
// state. A run over many views loads the pictures once and renders and writes per view.
#include <cstdio>
#include <functional>
#include <string>

#include "cli/options.h"
#include "cli/state_json.h"
#include "render/render_view.h"

namespace terrella::cli {

// Returns the exit status: 0 done, 1 an error (its message on `err` after the program's name).
int RunRender(const Options& options, std::FILE* err);

// The view the options describe as a scene file (--save-scene), whole or not at all: the
// texts, the pictures relative to the scene's folder (the shipped ones left unnamed), the
// first probe, whether a coverage is drawn and the compare state. Raises when it cannot be
// written.
void SaveSceneFile(const Options& options);

// The texture and the background, loaded once for any number of renders.
struct InputPictures {
    Picture texture;
    Picture background;
    RenderPictures ForRender() const { return PicturesOf(texture, background); }
};

// Step 1: the background, then the texture, from the files the options name. Raises the
// loader's message (the background's first). `afterBackground`, when given, runs on this
// thread once the background is read, while the texture may still be: what it makes fresh
// costs no wall time of its own.
InputPictures LoadInputPictures(const Options& options,
                                const std::function<void(const Picture& background)>& afterBackground = {});

// Step 2 is RenderView (render/render_view.h) with the options' parameters.

// Step 3: the view picture into `fileName` (.bmp or .png), whole or not at all
// (WriteWholeFile, as the program saves its view).
void WriteViewPicture(const TDraw3D& view, const std::string& fileName);
// The state file (StateJson) into `fileName`, whole or not at all.
void WriteState(const std::string& fileName, const TDraw3D& view, const RenderCounts& counts, const std::string& error,
                const ParameterTexts& texts, const StateJsonValue& moreFields = {});

// The end of a run: the state file when one is asked for, with the mapping and the filter
// before `moreFields` (its own failure reported too), then the error on `err`. Returns the
// exit status: 0 done, 1 an error.
int FinishRun(const Options& options, const TDraw3D& view, const RenderCounts& counts, std::string error,
              const StateJsonValue& moreFields, std::FILE* err);

// The state file's text: the view-state fields marked for it in view/view_fields.h, in the
// list's order, then the counts; `error` is null or the message that ended the run; then
// "parameters", the texts as given, as a scene holds them (so the file opens as a scene).
// The fields of `moreFields`, an object when not null, follow as they stand.
std::string StateJson(const TDraw3D& view, const RenderCounts& counts, const std::string& error,
                      const ParameterTexts& texts, const StateJsonValue& moreFields = {});

}  // namespace terrella::cli
