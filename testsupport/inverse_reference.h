#pragma once
// A second inverse mapping, written as the steps of render/inverse_mapping.h read and kept
// slow on purpose: every pixel of the picture tested against the disc, the angles' lists
// built here by their own sums, every longitude and latitude searched from the first, the
// shading the literal pass's own. The inverse pass is held to it byte for byte. It shares
// only the view state, the picture and the view set-up (SetWindow, SetView).
#include "render/inverse_mapping.h"

namespace terrella::reference {

void InversePass(TDraw3D& view, const Picture& texture, int width, int height, const Picture& background,
                 TextureFilter filter);

}  // namespace terrella::reference
