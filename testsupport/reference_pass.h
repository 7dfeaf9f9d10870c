#pragma once
// A second render pass, written step by step and kept slow on purpose: every expression in
// long double, every stored value rounded to double, CosEye, Intensity and WaterAngle in
// float, every texel through its own row lookups. The differential test holds the
// product's pass to it bit for bit. It shares only the view state, the picture and the view
// set-up (SetWindow, SetView) with the product; the per-texel arithmetic is its own.
//
// Asked about pixels, it also reports every texel written to each, with every number of
// its way there, for the tests to hold the inspector's numbers to.
#include <vector>

#include "render/render_pass.h"
#include "testsupport/test_picture.h"

namespace terrella::reference {

// The values the shading took for one point.
struct Shading {
    float cosEye = 0;     // the cosine between the way to the centre and the way to the eye
    float cosLight = 0;   // the cosine towards the light: Intensity as it starts
    bool lit = false;     // eye and light on the same side of the touching plane
    bool water = false;   // the colour after the shadow test is water
    float intensity = 0;  // the factor after the land or water curve
};

// One texel written to a probed pixel.
struct Write {
    int row = 0, column = 0;    // of the texture
    double phi = 0, theta = 0;  // longitude and latitude, radians, as the sweep holds them
    double longitude = 0;       // degrees, from -180 to 180 as the inspector shows it
    double latitude = 0;        // degrees
    TVector point;              // on the globe
    double normalDot = 0;       // Normal · point
    TPoint2D q;                 // the point projected
    ScreenPoint pixel;          // where it was written
    Rgb texel{0, 0, 0};         // as fetched
    Shading shading;
    Rgb colour{0, 0, 0};  // as written
};

// A pixel asked about, and every texel written to it, in sweep order.
struct PixelWrites {
    ScreenPoint pixel;
    std::vector<Write> writes;
};

void RenderPass(TDraw3D& view, const Picture& texture, int width, int height, const Picture& background,
                RenderHost& host, RenderCounts& counts);
// The same pass, recording into `probes` the writes to each of their pixels.
void RenderPass(TDraw3D& view, const Picture& texture, int width, int height, const Picture& background,
                RenderHost& host, RenderCounts& counts, std::vector<PixelWrites>& probes);

// The shading of the current point of `view`, in place on its Red, Green and Blue.
void ShadePoint(TDraw3D& view);
Shading ShadeSteps(TDraw3D& view);

// The view picture filled with the background, white beyond the background's width.
void CopyBackground(Picture& view, const Picture& background);
// The view as the pass sets it before its sweep: the window and the view, the light turned
// from degrees to its direction, the steps between texels. Returns the texture column the
// sweep starts at.
int SetUpSweep(TDraw3D& view, int width, int height);

// Radians to degrees, as shown.
double Degrees(double radians);

}  // namespace terrella::reference
