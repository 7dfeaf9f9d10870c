/*
 * Each form hands ReadParameters the view alone, so when a parameter raises, the host has not been
 * called and the counts keep their old values. Control then goes to RenderPass on that same view,
 * and nothing here catches an error from either step.
 */
#include "render/render_view.h"

namespace terrella {

void RenderView(TDraw3D& view, const ParameterTexts& texts, const RenderPictures& pictures, RenderHost& host,
                RenderCounts& counts) {
    ReadParameters(view, texts);
    RenderPass(view, pictures.texture, pictures.width, pictures.height, pictures.background, host, counts,
               pictures.tables);
}

void RenderView(TDraw3D& view, const ViewParameters& values, const RenderPictures& pictures, RenderHost& host,
                RenderCounts& counts) {
    ReadParameters(view, values);
    RenderPass(view, pictures.texture, pictures.width, pictures.height, pictures.background, host, counts,
               pictures.tables);
}

void RenderView(TDraw3D& view, const ParameterTexts& texts, const RenderPictures& pictures, RenderHost& host,
                RenderCounts& counts, TexelObserver& observer) {
    ReadParameters(view, texts);
    // The observer goes where the other forms give the tables, so pictures.tables has no effect
    // here.
    RenderPass(view, pictures.texture, pictures.width, pictures.height, pictures.background, host, counts, observer);
}

}  // namespace terrella
