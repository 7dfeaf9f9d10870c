#pragma once
// A second render pass, written step by step and kept slow on purpose: every expression in
// long double, every stored value rounded to double, CosEye, Intensity and WaterAngle in
// float, every texel through its own row lookups. The differential test holds the
// product's pass to it bit for bit. It shares only the view state, the picture and the view
// set-up (SetWindow, SetView) with the product; the per-texel arithmetic is its own.
#include "render/render_pass.h"

namespace terrella::reference {

void RenderPass(TDraw3D& view, const Picture& texture, int width, int height, const Picture& background,
                RenderHost& host, RenderCounts& counts);

// The shading of the current point of `view`, in place on its Red, Green and Blue.
void ShadePoint(TDraw3D& view);

}  // namespace terrella::reference
