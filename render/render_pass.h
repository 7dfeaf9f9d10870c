#pragma once
// The render pass: the background into the view picture, then every texel of the texture
// onto the globe, south pole first, each visible one shaded and written to its pixel.
#include <cmath>
#include <cstdint>

#include "render/shading.h"
#include "render/sweep_tables.h"
#include "render/texel_visit.h"
#include "view/draw3d.h"
#include "view/picture.h"

namespace terrella {

// What the pass asks of the program around it. The desktop program shows a gauge and a
// window and handles waiting events; the command line draws a bar on a terminal.
class RenderHost {
public:
    virtual ~RenderHost() = default;
    virtual void SetGaugeVisible(bool /*visible*/) {}
    // The gauge's whole percentage after every latitude row.
    virtual void SetProgress(int /*percent*/) {}
    virtual void ShowView() {}
    // Repaint the view at once: every 50 texture rows and at the end.
    virtual void Repaint() {}
    // Handle the waiting events, right after a repaint between rows. A nested pass may run
    // here; the interrupted one then finds its sweep finished and ends.
    virtual void ProcessMessages() {}
};

// What a pass got through, kept as it goes so that a pass that fails still tells.
struct RenderCounts {
    std::int64_t rows = 0;     // latitude rows begun
    std::int64_t texels = 0;   // texels projected
    std::int64_t visible = 0;  // texels facing the eye
};

// The longitude and the latitude are stepped by the texture's width and height as the
// texture window reports them (`width`, `height`), which are the texture picture's own
// once one is loaded. The view state must hold the parameters (ReadParameters) already:
// front ends call RenderView (render_view.h), which reads them first. An error ends the
// pass where it arises, keeping what was drawn. A front end that renders many passes gives
// a `tables` cache (sweep_tables.h) to keep the angles' tables from one to the next.
void RenderPass(TDraw3D& view, const Picture& texture, int width, int height, const Picture& background,
                RenderHost& host, RenderCounts& counts, SweepTablesCache* tables = nullptr);
// The same pass, every texel it projects shown to `observer` (TexelVisit): the literal steps
// with the exact shading, which give the same picture, counts, host calls and view state.
void RenderPass(TDraw3D& view, const Picture& texture, int width, int height, const Picture& background,
                RenderHost& host, RenderCounts& counts, TexelObserver& observer);

// The start of every pass, forward and inverse: the background into the view picture (white
// beside a narrower one; nothing to do when the background is the view picture itself), then
// the set-up of the view state for a width x height texture: the window, the view, the light
// in radians and its vector, the angles' steps. An empty texture raises once the state is set
// up.
void CopyBackgroundToView(Picture& view, const Picture& background);
void SetUpPass(TDraw3D& view, int width, int height);

// The texture column of longitude 0, where every latitude row starts.
inline constexpr int kFirstColumn = 1070;
// Where a texture `width` columns wide starts its rows: one no wider than 1070 where 1070
// falls after wrapping.
inline int FirstColumnOf(int width) { return width > kFirstColumn ? kFirstColumn : kFirstColumn % width; }
// Where the pass puts a longitude and a latitude (degrees, east and north positive) on a
// width x height texture: the texture column and row, continuous (a texel spans [c, c + 1)).
// Longitudes step by 360° / (width − 1) from kFirstColumn, wrapping at width; latitudes by
// 180° / (height − 1) from the south pole, the bottom row.
inline double TextureColumnOf(double longitudeDegrees, int width) {
    const double east = std::fmod(std::fmod(longitudeDegrees, 360.0) + 360.0, 360.0);
    return std::fmod(kFirstColumn + east / 360 * (width - 1) + 0.5, double(width));
}
inline double TextureRowOf(double latitudeDegrees, int height) {
    return (90 - latitudeDegrees) / 180 * (height - 1) + 0.5;
}

// Texture rows between two repaints of the view.
inline constexpr int kRefreshRows = 50;

// A light angle as the pass converts it in place, degrees to radians.
inline double LightAngleRadians(double degrees) { return StoreDouble(degrees * kPi * (1.0L / 180)); }

// The globe point of a longitude and a latitude in radians; the globe has radius 2.
inline void SpherePoint(TVector& p, double phi, double theta) {
    p.x = StoreDouble(cosl(phi) * 2 * cosl(theta));
    p.y = StoreDouble(sinl(phi) * 2 * cosl(theta));
    p.z = StoreDouble(2 * sinl(theta));
}

}  // namespace terrella
