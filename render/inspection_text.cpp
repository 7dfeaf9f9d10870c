/*
 * Turns the results of an inspection into strings: single numbers and points, the view state's
 * lines, the cells of a texel's table row, sentences about probes, and the steps of a pixel's
 * journey. Everything is built from a few small formatters, so a Digits choice made at the top
 * passes down unchanged to each coordinate. Nothing is kept between calls; each function reads its
 * argument and returns fresh text. Integers such as pixels, counts and colour channels take no
 * Digits, because they have nothing to round.
 */
#include "render/inspection_text.h"

#include "numeric/shortest_text.h"

namespace terrella {

std::string NumberText(double value, Digits digits) {
    return digits == Digits::All ? ShortestText(value) : SignificantText(value, kReadableDigits);
}

std::string NumberText(float value, Digits digits) {
    return digits == Digits::All ? ShortestText(value) : SignificantText(value, kReadableDigits);
}

std::string VectorText(TVector v, Digits digits) {
    return "(" + NumberText(v.x, digits) + ", " + NumberText(v.y, digits) + ", " + NumberText(v.z, digits) + ")";
}

std::string PointText(TPoint2D p, Digits digits) {
    return "(" + NumberText(p.X, digits) + ", " + NumberText(p.Y, digits) + ")";
}

std::string PixelText(ScreenPoint p) { return "(" + std::to_string(p.X) + ", " + std::to_string(p.Y) + ")"; }

std::string RgbText(Colour c) {
    return std::to_string(c.red) + ", " + std::to_string(c.green) + ", " + std::to_string(c.blue);
}

// Takes no Digits: the default, All, applies to every value here. Only the two angle steps carry a
// note, which brings its own leading space.
std::vector<StateLine> StateLines(const TDraw3D& v) {
    return {
        {{{"Eye", VectorText(v.Eye)}, {"Normal", VectorText(v.Normal)}, {"Light", VectorText(v.Light)}}, ""},
        {{{"AxisX", PointText(v.AxisX)}, {"AxisY", PointText(v.AxisY)}, {"AxisZ", PointText(v.AxisZ)}}, ""},
        {{{"SX", NumberText(v.SX)}, {"SY", NumberText(v.SY)}, {"OX", NumberText(v.OX)}, {"OY", NumberText(v.OY)}}, ""},
        {{{"PhiStep", NumberText(v.PhiStep)}, {"ThetaStep", NumberText(v.ThetaStep)}}, " (radians)"},
    };
}

std::string StateLineText(const StateLine& line, const std::string& separator) {
    std::string text;
    for (const StateEntry& entry : line.entries) {
        // Empty text marks the first entry. Each entry adds at least a space, so from the second
        // one on the separator goes in.
        if (!text.empty()) text += separator;
        text += entry.name + " " + entry.value;
    }
    return text + line.note;
}

std::vector<std::string> VisitCells(const TexelVisit& w, Digits digits) {
    // The order must follow kInspectorColumns, since cells and captions are matched by position
    // alone. These eight need no shading, so they exist for a texel facing either way.
    std::vector<std::string> cells = {std::to_string(w.row),
                                      std::to_string(w.column),
                                      NumberText(LongitudeDegrees(w.phi), digits),
                                      NumberText(Degrees(w.theta), digits),
                                      VectorText(w.point, digits),
                                      NumberText(w.normalDot, digits),
                                      PointText(w.q, digits),
                                      PixelText(w.screen)};
    // The reason takes the slot of the texel's colour, index 8, and the row ends there with nine
    // cells instead of fourteen. Check the size before indexing further.
    if (!w.visible) {
        cells.push_back("faces away: not fetched");
        return cells;
    }
    cells.push_back(RgbText(w.texel));
    // Lit is tested first: a shadowed texel reads as land even if its water flag is set.
    cells.push_back(w.shading.lit ? (w.shading.water ? "water" : "land") : "land (shadowed: black)");
    cells.push_back(NumberText(w.shading.cosEye, digits));
    cells.push_back(NumberText(w.shading.cosLight, digits));
    cells.push_back(NumberText(w.shading.intensity, digits));
    // A texel shaded but not written still gets a last cell, so a visible row keeps its full
    // fourteen.
    cells.push_back(w.written ? RgbText(w.colour) : "outside the picture");
    return cells;
}

// The caller decides whether the pixel is a hole; that flag matters only when the probe holds no
// writes.
std::string PixelVerdict(const PixelProbe& probe, bool hole) {
    const std::string pixel = PixelText(probe.pixel);
    if (probe.writes.empty())
        return hole ? "No texel was written to pixel " + pixel +
                          " in the last pass: it is a hole. Its row has written pixels on both sides of it and "
                          "its column above and below it, but the texels fell on its neighbours."
                    : "No texel was written to pixel " + pixel +
                          " in the last pass: it lies outside the globe, and shows the background.";
    return (probe.writes.size() == 1 ? std::string("One texel was")
                                     : std::to_string(probe.writes.size()) + " texels were") +
           " written to pixel " + pixel + " in the last pass, in sweep order; the last one is what you see.";
}

// Joins one clause for each visit of the sweep to this texel, such as "lands on pixel (10, 20) and
// shows there; then it faces away from the eye…".
std::string TexelVerdict(const TexelProbe& probe) {
    const std::string texel =
        "Texel (column " + std::to_string(probe.column) + ", row " + std::to_string(probe.row) + ")";
    std::string found;
    // The overwritten counts are read with the visit's index, so they must run parallel to visits.
    for (std::size_t i = 0; i < probe.visits.size(); ++i) {
        const TexelVisit& v = probe.visits[i];
        if (i > 0) found += "; then it ";
        if (!v.visible)
            found += "faces away from the eye (Normal · P = " + NumberText(v.normalDot) + " is not above 0)";
        else if (!v.written)
            found += "faces the eye but falls outside the picture, at pixel " + PixelText(v.screen);
        else if (probe.overwritten[i] == 0)
            found += "lands on pixel " + PixelText(v.screen) + " and shows there";
        else
            found += "lands on pixel " + PixelText(v.screen) + ", where " + std::to_string(probe.overwritten[i]) +
                     " later texel" + (probe.overwritten[i] == 1 ? "" : "s") + " overwrote it";
    }
    // Every branch of the loop adds words, so found is empty only when there were no visits.
    return found.empty() ? texel + ": the sweep never reached it in the last pass." : texel + " " + found + ".";
}

std::vector<std::string> CoverageFigureLines(const Coverage::Statistics& s) {
    return {"holes: " + std::to_string(s.holes), "pixels written: " + std::to_string(s.written),
            "largest count: " + std::to_string(s.max), "mean count over written pixels: " + FixedText(s.mean, 3)};
}

std::vector<JourneyLine> JourneyLines(const PixelJourney& j, Digits digits) {
    std::vector<JourneyLine> lines = {{"pixel", PixelText(j.pixel)},
                                      {"picture-plane point of its centre", PointText(j.plane, digits)}};
    // Off the globe the colour is already the background's, and the sphere point, angles and
    // texels have no meaning, so the list stops at three lines.
    if (!j.onGlobe) {
        lines.push_back({"outside the globe's disc: the background", RgbText(j.colour)});
        return lines;
    }
    lines.push_back({"sphere point P, on the eye's side", VectorText(j.point, digits)});
    lines.push_back({"longitude °", NumberText(LongitudeDegrees(j.phi), digits)});
    lines.push_back({"latitude °", NumberText(Degrees(j.theta), digits)});
    // The weights are the point's fractional place between neighbouring texels. They appear under
    // the nearest filter too, although its single texel then has weight 1.
    lines.push_back({"weights along longitude, latitude", NumberText(j.wx, digits) + ", " + NumberText(j.wy, digits)});
    for (int k = 0; k < j.texelCount; ++k) {
        const WeightedTexel& t = j.texels[std::size_t(k)];
        lines.push_back({"texel row " + std::to_string(t.row) + ", column " + std::to_string(t.column),
                         "weight " + NumberText(t.weight, digits) + ": " + RgbText(t.colour)});
    }
    // A count above one means that several texels were mixed; with a single texel the colour is
    // just the one fetched.
    lines.push_back({j.texelCount > 1 ? "blended texel colour" : "texel colour", RgbText(j.texel)});
    lines.push_back({"colour, shaded", RgbText(j.colour)});
    return lines;
}

}  // namespace terrella
