#pragma once
// The inverse mapping, pixel to texel: for every pixel of the view, the point of the globe
// its centre sees and the texel there, shaded as the render pass shades a texel. The render
// pass maps the other way, texel to pixel, and leaves holes where the globe is magnified and
// piles where many texels meet one pixel; this mapping gives every pixel of the globe's disc
// exactly one colour. It reads the view state, the pictures and the forward pass's own
// correspondence between texels and angles (sweep_tables.h), and never changes the pass.
//
// The steps, for the pixel in column c and row r (plain double arithmetic unless it says
// long double; u, v are the picture plane's axes in world coordinates, the rows of Project:
// u = (AxisX.X, AxisY.X, AxisZ.X), v = (AxisX.Y, AxisY.Y, AxisZ.Y)):
//  1. The picture-plane point of the pixel's centre, where ScreenX and ScreenY are exactly
//     c and r before rounding: x = (c - OX) / SX, y = (OY - r) / SY.
//  2. Within the globe's disc when x·x + y·y <= 4; else the pixel keeps the background.
//  3. The visible point, on the side of Normal: h = √(4 - x·x - y·y),
//     P = x·u + y·v + h·Normal, each component summed in that order.
//  4. Longitude φ = atan2(P.y, P.x) in long double, 2π added when negative, stored;
//     latitude θ = atan2(P.z, √(P.x² + P.y²)) in long double, stored.
//  5. The texels: the longitudes are the sweep's Phi before each texel of a row (texel j of
//     a row has column (first column + j) mod width), periodic in 2π; the latitudes are the
//     sweep's Theta of each row (sweep row i reads texture row height - 1 - i). φ falls in
//     [phi[j], phi[j+1]), or in [phi[last], phi[0] + 2π) which joins the last texel of a row
//     to the first across the date line; wx = (φ - phi[j]) / (the interval's length), in
//     long double, stored (0 for an empty interval). θ falls in [theta[i], theta[i+1]) with
//     wy likewise; at or beyond the first or last row's latitude (the poles) it takes that
//     row alone (wy = 0, both latitudes that row).
//     Nearest: the texel of longitude j when wx <= 0.5, else of the next longitude, and of
//     latitude i when wy <= 0.5, else i + 1: the texel whose angles are nearest, a tie going
//     to the earlier in the sweep.
//     Bilinear: per channel ((1 - wx)·c00 + wx·c01)·(1 - wy) + ((1 - wx)·c10 + wx·c11)·wy,
//     c01 being the next longitude's texel and c10 the next latitude's, rounded to the
//     nearest integer (a tie to the even one). A pixel takes four texels, the same row twice
//     at a pole.
//  6. That colour shaded at P by the pass's own shading (ShadePoint's bytes): the same
//     shadow test and land and water curves.
// A texel outside the texture raises "Scan line index out of range", as in the pass; a sweep
// whose longitudes cannot be listed (sweep_tables.h: not usable) or that has no latitude
// raises "Invalid floating point operation" before any pixel.
#include <array>

#include "render/render_view.h"
#include "render/texel_visit.h"
#include "view/compare_state.h"

namespace terrella {

// One texel a pixel takes, and its share of the colour.
struct WeightedTexel {
    int row = 0, column = 0;  // texture row and column
    double weight = 0;        // nearest: 1; bilinear: the product of the two weights
    Colour colour;            // as fetched
};

// One pixel's way through the inverse mapping, for the inspector.
struct PixelJourney {
    ScreenPoint pixel;
    TPoint2D plane;         // step 1: the picture-plane point of the pixel's centre
    bool onGlobe = false;   // step 2; the fields below only when true
    TVector point;          // step 3: P
    double phi = 0;         // step 4: longitude, radians in [0, 2π]
    double theta = 0;       // latitude, radians
    double wx = 0, wy = 0;  // step 5: the weights along longitude and latitude
    int texelCount = 0;     // 1 nearest, 4 bilinear
    std::array<WeightedTexel, 4> texels;
    Colour texel;          // the filtered colour, before shading
    ShadingSteps shading;  // step 6, the exact steps' values
    Colour colour;         // the pixel's colour: the shaded one, or the background's
};

// The inverse of RenderPass: the same view set-up (the window, the view, the light angles
// to radians in place, the sweep's steps) and the background copied as the pass copies it,
// then every pixel of the globe's disc coloured by the steps above. The view state must hold
// the parameters (ReadParameters): front ends call InverseView, which reads them first. An
// error ends the pass where it arises (pixels in rows from the top, each row from the left).
void InversePass(TDraw3D& view, const Picture& texture, int width, int height, const Picture& background,
                 TextureFilter filter, SweepTablesCache* tables = nullptr);

// ReadParameters, then InversePass: RenderView's counterpart.
void InverseView(TDraw3D& view, const ParameterTexts& texts, const RenderPictures& pictures, TextureFilter filter);
void InverseView(TDraw3D& view, const ViewParameters& values, const RenderPictures& pictures, TextureFilter filter);

// One pixel's journey on a view state a pass has set up (InversePass or RenderPass, which
// leave the same set-up), with the same pictures; the colour is the one InversePass writes.
PixelJourney InverseJourney(const TDraw3D& view, const Picture& texture, int width, int height,
                            const Picture& background, TextureFilter filter, ScreenPoint pixel);

}  // namespace terrella
