#include "render/inspection.h"

#include <cmath>

namespace terrella {

bool Inspection::WantsShadingSteps(int row, int column, ScreenPoint screen) {
    for (const PixelProbe& probe : pixels)
        if (probe.pixel == screen) return true;
    for (const TexelProbe& probe : texels)
        if (probe.column == column && probe.row == row) return true;
    return false;
}

std::vector<TexelAt> Inspection::Watched() const {
    std::vector<TexelAt> watched;
    for (const TexelProbe& probe : texels) watched.push_back({probe.row, probe.column});
    return watched;
}

// Counted before the writing texel's own visit is kept: a visit counts only later writes.
void Inspection::Written(ScreenPoint screen) {
    coverage.Written(screen);
    for (TexelProbe& probe : texels)
        for (std::size_t i = 0; i < probe.visits.size(); ++i)
            if (probe.visits[i].written && probe.visits[i].screen == screen) ++probe.overwritten[i];
}

void Inspection::Visited(const TexelVisit& visit) {
    if (visit.written) Written(visit.screen);
    for (TexelProbe& probe : texels) {
        if (visit.column == probe.column && visit.row == probe.row) {
            probe.visits.push_back(visit);
            probe.overwritten.push_back(0);
        }
    }
    if (!visit.written) return;
    for (PixelProbe& probe : pixels)
        if (probe.pixel == visit.screen) probe.writes.push_back(visit);
}

namespace {

// Degrees whose conversion gives `radians` exactly: the nearest guess, then the neighbouring
// doubles until the conversion meets it (a couple of steps at most for any angle typed).
double DegreesGiving(double radians) {
    double degrees = StoreDouble(Extended(radians) * 180 / kPi);
    for (int step = 0; step < 64; ++step) {
        const double back = LightAngleRadians(degrees);
        if (back == radians) break;
        degrees = std::nextafter(degrees, back < radians ? HUGE_VAL : -HUGE_VAL);
    }
    return degrees;
}

}  // namespace

TDraw3D PassInputsOf(const TDraw3D& view) {
    TDraw3D inputs = view;
    try {
        inputs.AlfaLight = DegreesGiving(view.AlfaLight);
        inputs.BetaLight = DegreesGiving(view.BetaLight);
    } catch (const Error&) {
        // Angles too large to convert back: the pass run again raises where the first did.
    }
    return inputs;
}

InspectedPass InspectPass(const TDraw3D& inputs, const Picture& texture, int width, int height,
                          const Picture& background, Inspection& inspection) {
    InspectedPass pass;
    pass.view = inputs;
    RenderHost silent;
    try {
        RenderPass(pass.view, texture, width, height, background, silent, pass.counts, inspection);
    } catch (const Error& e) {
        pass.error = e.what();
    }
    return pass;
}

std::string InspectShownPass(const TDraw3D& shown, const Picture& texture, int width, int height,
                             const Picture& background, Inspection& inspection, InspectedPass& pass) {
    if (!SweepFinished(shown)) return kNoFinishedPass;
    pass = InspectPass(PassInputsOf(shown), texture, width, height, background, inspection);
    if (!(pass.view.ViewPicture == shown.ViewPicture)) return kPassNoLongerShown;
    return "";
}

}  // namespace terrella
