#include "render/render_pass.h"

#include <algorithm>
#include <cstring>

#include "render/fast_sweep.h"
#include "render/texel_steps.h"

namespace terrella {
namespace {

// The sweep one texel at a time, as the steps go, from the latitude row after `texRow` on,
// with view.Theta current. Its shading is ShadePoint, which takes the fast form where that
// is provably the same. It runs where the fast sweep cannot: a view outside the fast form's
// ranges, a texture that is the view picture, a state changed by a nested pass; and for an
// observer, which it shows every texel (a sparse one: those it asks about, and the other
// writes), with the values of the exact shading steps (the same bytes as ShadePoint's)
// where the observer wants them. The globe points come from
// the angles' tables in the rows those fit: the same cosines and sines, without taking them
// again at every texel.
void TexelByTexelSweep(TDraw3D& view, const Picture& texture, int width, int height, int firstColumn, int viewWidth,
                       int viewHeight, int texRow, RenderHost& host, RenderCounts& counts, TexelObserver* observer,
                       const SweepTables& angles) {
    ShadingVectors vectors;
    TexelVisit visit;
    const bool sparse = observer && observer->Sparse();
    const std::vector<TexelAt> watched = sparse ? observer->Watched() : std::vector<TexelAt>();
    do {
        view.Phi = view.PhiStart;
        int texCol = firstColumn;
        --texRow;
        ++counts.rows;
        // A nested pass may have changed the sweep's limits since the row before.
        const bool tabled = angles.usable && angles.Fit(view, width, firstColumn);
        Extended cosTheta = 0, sinTheta = 0;
        if (tabled) angles.Latitude(height - 1 - texRow, view.Theta, cosTheta, sinTheta);
        int longitude = 0;
        do {
            if (tabled && longitude < angles.longitudes && angles.phi[std::size_t(longitude)] == view.Phi)
                view.P = angles.Point(longitude, cosTheta, sinTheta);
            else
                SpherePoint(view.P, view.Phi, view.Theta);
            ++longitude;
            TexelSteps(view, texture, texRow, texCol, viewWidth, viewHeight, observer, vectors, visit, counts);
            if (visit.written) view.PutPixel(visit.screen, view.Red, view.Green, view.Blue);
            if (observer) {
                if (!sparse || Shows(*observer, watched, visit))
                    observer->Visited(visit);
                else if (visit.written)
                    observer->Written(visit.screen);
            }
            // Accumulated, not multiplied: the row length depends on where the sum passes 2π.
            view.Phi = StoreDouble(Extended(view.Phi) + view.PhiStep);
            if (++texCol >= width) texCol = 0;
        } while (view.Phi <= view.PhiEnd);
        view.Theta = StoreDouble(Extended(view.Theta) + view.ThetaStep);
        ReportProgress(host, height, texRow);
        if (texRow % kRefreshRows == 0) {
            host.Repaint();
            host.ProcessMessages();
        }
    } while (view.Theta <= view.ThetaEnd);  // a nested pass leaves Theta past the end
}

void Pass(TDraw3D& view, const Picture& texture, int width, int height, const Picture& background, RenderHost& host,
          RenderCounts& counts, TexelObserver* observer, SweepTablesCache* tables) {
    counts = {};
    host.SetGaugeVisible(true);
    CopyBackgroundToView(view.ViewPicture, background);
    host.ShowView();
    SetUpPass(view, width, height);
    const int firstColumn = FirstColumnOf(width);
    const int viewWidth = view.ViewPicture.Width();
    const int viewHeight = view.ViewPicture.Height();

    view.Theta = view.ThetaStart;
    int texRow = height;
    // A texture that is the view picture itself would read back its own writes.
    // An observer is shown the steps texel by texel; a sparse one, the texels the fast sweep
    // finds for it.
    const bool finished =
        (!observer || observer->Sparse()) && &texture != &view.ViewPicture &&
        RunFastSweep(view, texture, width, height, firstColumn, texRow, host, counts, tables, observer);
    if (!finished) {
        const auto angles = tables ? tables->For(view, width, height, firstColumn)
                                   : SweepTables::Compute(view, width, height, firstColumn);
        TexelByTexelSweep(view, texture, width, height, firstColumn, viewWidth, viewHeight, texRow, host, counts,
                          observer, *angles);
    }

    host.Repaint();
    host.SetGaugeVisible(false);
}

}  // namespace

void CopyBackgroundToView(Picture& view, const Picture& background) {
    if (&view == &background) return;  // the background read straight into the view
    const int columns = std::min(view.Width(), background.Width());
    for (int y = 0; y < view.Height(); ++y) {
        std::uint8_t* to = view.ScanLine(y);
        const std::uint8_t* from = background.ScanLine(y);
        std::memcpy(to, from, std::size_t(columns) * 3);
        // A background narrower than the view leaves white beside it.
        std::memset(to + std::size_t(columns) * 3, 0xFF, std::size_t(view.Width() - columns) * 3);
    }
}

void SetUpPass(TDraw3D& view, int width, int height) {
    view.SetWindow(view.X1, view.X2, view.Y1, view.Y2);
    view.SetView(view.Eye, view.AlfaView, view.BetaView, view.D);

    view.AlfaLight = LightAngleRadians(view.AlfaLight);
    view.BetaLight = LightAngleRadians(view.BetaLight);
    view.Light = {StoreDouble(cosl(view.AlfaLight) * cosl(view.BetaLight)),
                  StoreDouble(sinl(view.AlfaLight) * cosl(view.BetaLight)), StoreDouble(sinl(view.BetaLight))};

    view.PhiStep = StoreDouble(Divide(Extended(view.PhiEnd) - view.PhiStart, width - 1));
    view.ThetaStep = StoreDouble(Divide(Extended(view.ThetaEnd) - view.ThetaStart, height - 1));

    // An empty texture has no texel to fetch; without this guard its negative steps would
    // never let the sweep end.
    if (width < 1 || height < 1) throw Error(kScanLineOutOfRange);
}

void ReportProgress(RenderHost& host, int height, int texRow) {
    host.SetProgress(Trunc(Divide(Extended(std::int64_t(height - texRow) * 100), height)));
}

void RenderPass(TDraw3D& view, const Picture& texture, int width, int height, const Picture& background,
                RenderHost& host, RenderCounts& counts, SweepTablesCache* tables) {
    Pass(view, texture, width, height, background, host, counts, nullptr, tables);
}

void RenderPass(TDraw3D& view, const Picture& texture, int width, int height, const Picture& background,
                RenderHost& host, RenderCounts& counts, TexelObserver& observer) {
    Pass(view, texture, width, height, background, host, counts, &observer, nullptr);
}

}  // namespace terrella
