#pragma once
// One texel's steps as the texel-by-texel sweep takes them, for the sweep itself and for an
// observed fast sweep, which takes them only for the texels its observer asks about: the
// same code, so the same numbers.
#include "render/render_pass.h"

namespace terrella {

// From the globe point in view.P (of the angles in view.Phi and view.Theta) to its pixel
// and facing, and for a visible texel the texel fetched into view.Red, Green and Blue and
// shaded: with the exact steps' values in visit.shading when `observer` wants them, else
// by ShadePoint. Fills `visit` (its texel colour only for an observer), and writes no pixel:
// visit.written says whether the pixel lies in a picture of `viewWidth` x `viewHeight`.
// Counts the texel once projected and once found visible, as the pass counts them.
void TexelSteps(TDraw3D& view, const Picture& texture, int texRow, int texCol, int viewWidth, int viewHeight,
                TexelObserver* observer, ShadingVectors& vectors, TexelVisit& visit, RenderCounts& counts);

// Whether `observer` (sparse) is shown the visit of this texel: one it watches, or a visible
// one whose shading steps it wants.
bool Shows(TexelObserver& observer, const std::vector<TexelAt>& watched, const TexelVisit& visit);

}  // namespace terrella
