#pragma once
// The render pass's sweep has two forms. The literal sweep is the steps as written. The fast
// sweep gives the same bytes, counts, host calls and view state with less work per texel:
// - cos and sin of the accumulated longitudes are the same in every row: tabulated once;
// - the point, the projection, the visibility and the shading run in double, and each
//   discrete decision (a pixel's rounding, the visibility sign, CosEye's sign, the single-
//   precision Intensity) is taken only outside a margin that bounds the difference from the
//   long-double steps; a texel inside a margin goes through the literal steps;
// - hidden texels skip the projection when no projected point can leave the 32-bit range;
// - rows between two refreshes are computed on all cores into per-row buffers and written
//   in sweep order, so a pixel reached twice keeps the later texel, as in the literal sweep.
// The fast sweep reads the view state once per band of rows; ProcessMessages may change it
// (a nested pass), so after each one it compares the state and hands over to the literal sweep
// if anything it relies on changed. SetProgress and Repaint are assumed to change nothing.

#include "render/render_pass.h"

namespace terrella {

// The gauge after a latitude row: Trunc(((H − TexRow) · 100) / H).
void ReportProgress(RenderHost& host, int height, int texRow);

// The sweep from view.Theta and `texRow` on, in the fast form. Returns true when the sweep
// has finished; false when the fast form cannot take this view, or when the view state
// changed at a refresh point: the literal sweep then goes on from `texRow`.
bool RunFastSweep(TDraw3D& view, const Picture& texture, int width, int height, int firstColumn, int& texRow,
                  RenderHost& host, RenderCounts& counts);

}  // namespace terrella
