#pragma once
// The floor: the least arithmetic any forward mapping of this kind must do per texel, in
// plain double with no rule about rounding. Per texel: the sphere point from a per-row and
// a per-column table, the projection, the rounding to a pixel, the visibility test; per
// visible texel: the texel, a shading with two cosines (eye side, light) and one square
// root (the land curve), a byte write. The render pass is quoted as a ratio to it.
#include "view/draw3d.h"

namespace terrella::bench {

// Draws `texture` into view.ViewPicture with the view state's projection, window, eye and
// light, which the caller has set up (SetWindow, SetView, Light). Returns the visible texels.
long FloorLoop(TDraw3D& view, const Picture& texture);

}  // namespace terrella::bench
