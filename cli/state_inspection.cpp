/*
 * Turns what an inspection recorded during a pass into the "probes" and "coverage" fields of the
 * state file. InspectionStateFields joins the two and changes neither the inspection nor the
 * picture. The picture has to be the finished one, since each probe's final colour is read back
 * from it.
 */
#include "cli/state_inspection.h"

namespace terrella::cli {
namespace {

StateJsonValue ColourJson(Colour c) { return {c.red, c.green, c.blue}; }

StateJsonValue WriteJson(const TexelVisit& w) {
    StateJsonValue out;
    out["row"] = w.row;
    out["col"] = w.column;
    out["lon"] = LongitudeDegrees(w.phi);
    out["lat"] = Degrees(w.theta);
    out["point"] = {w.point.x, w.point.y, w.point.z};
    out["normal_dot"] = w.normalDot;
    out["q"] = {w.q.X, w.q.Y};
    out["screen"] = {w.screen.X, w.screen.Y};
    out["texel"] = ColourJson(w.texel);
    out["water"] = w.shading.water;
    // FloatValue keeps single precision short: 0.1f widened to double would print as
    // 0.10000000149011612.
    out["cos_eye"] = FloatValue(w.shading.cosEye);
    out["cos_light"] = FloatValue(w.shading.cosLight);
    out["lit"] = w.shading.lit;
    out["intensity"] = FloatValue(w.shading.intensity);
    out["colour"] = ColourJson(w.colour);
    return out;
}

}  // namespace

StateJsonValue ProbesJson(const Inspection& inspection, const Picture& picture) {
    StateJsonValue probes = StateJsonValue::array();
    for (const PixelProbe& probe : inspection.pixels) {
        StateJsonValue out;
        out["pixel"] = {probe.pixel.X, probe.pixel.Y};
        // Made an array up front, so a pixel without writes gives [] and not null.
        StateJsonValue writes = StateJsonValue::array();
        for (const TexelVisit& w : probe.writes) writes.push_back(WriteJson(w));
        out["writes"] = std::move(writes);
        if (probe.writes.empty()) out["hole"] = inspection.coverage.IsHole(probe.pixel);
        // Rows hold three bytes a pixel, blue first: X = 10 starts at byte 30 and its red is byte
        // 32. The pixel must lie inside the picture.
        const std::uint8_t* p = picture.ScanLine(probe.pixel.Y) + 3 * probe.pixel.X;
        out["final"] = ColourJson({p[2], p[1], p[0]});
        probes.push_back(std::move(out));
    }
    return probes;
}

StateJsonValue CoverageJson(const Coverage& coverage) {
    const Coverage::Statistics s = coverage.Summary();
    StateJsonValue out;
    out["holes"] = s.holes;
    out["written"] = s.written;
    out["max"] = s.max;
    out["histogram"] = coverage.Histogram();
    return out;
}

StateJsonValue InspectionStateFields(const Inspection& inspection, const Picture& picture) {
    StateJsonValue out = StateJsonValue::object();
    // Without probes the key is left out, while "coverage" is always there.
    if (!inspection.pixels.empty()) out["probes"] = ProbesJson(inspection, picture);
    out["coverage"] = CoverageJson(inspection.coverage);
    return out;
}

}  // namespace terrella::cli
