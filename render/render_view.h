#pragma once
// One render from the parameters: what the panel's "Start" does, for every front end.
// The parameters are read into the view state first and the pass follows, so every call
// starts from the angles as given: the pass turns the light angles into radians in place,
// and a second pass on the same view without reading them again would draw another light.
//
// A front end that renders many views (a sequence of frames, a view dragged with the mouse)
// loads its pictures once and calls RenderView once per view, with texts or with numbers.
#include "render/render_pass.h"
#include "view/parameters.h"

namespace terrella {

// The pictures a render reads. The longitude and latitude steps come from `width` and
// `height`, the texture's size as the texture window reports it, which is the picture's
// own once one is loaded. A front end that renders many views of one texture gives `tables`
// (sweep_tables.h): the angles' tables then stay from one render to the next.
struct RenderPictures {
    const Picture& texture;
    int width;
    int height;
    const Picture& background;
    SweepTablesCache* tables = nullptr;
};

// The pictures with the texture's own size.
inline RenderPictures PicturesOf(const Picture& texture, const Picture& background,
                                 SweepTablesCache* tables = nullptr) {
    return {texture, texture.Width(), texture.Height(), background, tables};
}

// ReadParameters, then RenderPass. An error ends the render where it arises, keeping what
// was drawn and what was read; `counts` tells how far the pass got.
void RenderView(TDraw3D& view, const ParameterTexts& texts, const RenderPictures& pictures, RenderHost& host,
                RenderCounts& counts);
void RenderView(TDraw3D& view, const ViewParameters& values, const RenderPictures& pictures, RenderHost& host,
                RenderCounts& counts);
// The same with every texel of the pass shown to `observer` (RenderPass's observed form).
void RenderView(TDraw3D& view, const ParameterTexts& texts, const RenderPictures& pictures, RenderHost& host,
                RenderCounts& counts, TexelObserver& observer);

}  // namespace terrella
