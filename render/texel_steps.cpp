/*
 * Carries one globe point through projection, facing test, texel fetch and shading, and leaves the
 * results in both `view` and `visit`. The shared state is `view`: the caller sets P, Phi and
 * Theta, the fetch puts the texel into Red, Green and Blue, and the shading replaces them with the
 * final colour. A second function reads a finished visit to decide whether a sparse observer sees
 * it, so it must run after the steps.
 */
#include "render/texel_steps.h"

#include <algorithm>

namespace terrella {
namespace {

// Texels are stored blue, green, red: column 2 takes bytes 6, 7 and 8, with red from byte 8.
void GetTexel(const Picture& texture, int column, int row, TDraw3D& view) {
    const std::uint8_t* line = texture.ScanLine(row);
    // Never read past the row, whatever width the caller claims.
    if (column < 0 || column >= texture.Width()) throw Error(kScanLineOutOfRange);
    view.Red = line[3 * column + 2];
    view.Green = line[3 * column + 1];
    view.Blue = line[3 * column];
}

}  // namespace

void TexelSteps(TDraw3D& view, const Picture& texture, int texRow, int texCol, int viewWidth, int viewHeight,
                TexelObserver* observer, ShadingVectors& vectors, TexelVisit& visit, RenderCounts& counts) {
    view.Project(view.P, visit.q);
    const ScreenPoint pixel{view.ScreenX(visit.q.X), view.ScreenY(visit.q.Y)};
    ++counts.texels;
    visit.normalDot = TDraw3D::Dot(view.Normal, view.P);
    // Strictly greater: a point exactly on the globe's edge, with a product of 0, counts as
    // hidden.
    visit.visible = visit.normalDot > 0;
    visit.written = false;
    if (visit.visible) {
        ++counts.visible;
        GetTexel(texture, texCol, texRow, view);
        // Taken before the shading, which overwrites these three channels.
        if (observer) visit.texel = {view.Red, view.Green, view.Blue};
        if (observer && observer->WantsShadingSteps(texRow, texCol, pixel)) {
            visit.shading = ShadeExact(view.P, view.Eye, view.Light, view.Red, view.Green, view.Blue, vectors.ToCentre,
                                       vectors.ToEye);
        } else {
            // Clears steps that an earlier texel may have left in a reused visit.
            visit.shading = {};
            ShadePoint(view, vectors);
        }
        // A globe point beyond the picture (a zoomed world window) is not drawn.
        visit.written = pixel.X >= 0 && pixel.X < viewWidth && pixel.Y >= 0 && pixel.Y < viewHeight;
    }
    visit.row = texRow;
    visit.column = texCol;
    visit.phi = view.Phi;
    visit.theta = view.Theta;
    visit.point = view.P;
    visit.screen = pixel;
    visit.colour = {view.Red, view.Green, view.Blue};
}

bool Shows(TexelObserver& observer, const std::vector<TexelAt>& watched, const TexelVisit& visit) {
    const TexelAt at{visit.row, visit.column};
    // A watched texel is shown even when hidden, and the observer is then not asked about its
    // shading.
    return std::find(watched.begin(), watched.end(), at) != watched.end() ||
           (visit.visible && observer.WantsShadingSteps(visit.row, visit.column, visit.screen));
}

}  // namespace terrella
