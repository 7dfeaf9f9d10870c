#include "cli/state_inspection.h"

#include "cli/json_text.h"

namespace terrella::cli {
namespace {

void AppendColour(std::string& out, Colour c) { AppendIntegers(out, {c.red, c.green, c.blue}); }

void AppendWrite(std::string& out, const TexelVisit& w) {
    out += "{\"row\": " + std::to_string(w.row) + ", \"col\": " + std::to_string(w.column) + ", \"lon\": ";
    AppendDouble(out, LongitudeDegrees(w.phi));
    out += ", \"lat\": ";
    AppendDouble(out, Degrees(w.theta));
    out += ", \"point\": ";
    AppendList(out, {w.point.x, w.point.y, w.point.z});
    out += ", \"normal_dot\": ";
    AppendDouble(out, w.normalDot);
    out += ", \"q\": ";
    AppendList(out, {w.q.X, w.q.Y});
    out += ", \"screen\": ";
    AppendIntegers(out, {w.screen.X, w.screen.Y});
    out += ", \"texel\": ";
    AppendColour(out, w.texel);
    out += ", \"water\": ";
    out += w.shading.water ? "true" : "false";
    out += ", \"cos_eye\": ";
    AppendFloat(out, w.shading.cosEye);
    out += ", \"cos_light\": ";
    AppendFloat(out, w.shading.cosLight);
    out += ", \"lit\": ";
    out += w.shading.lit ? "true" : "false";
    out += ", \"intensity\": ";
    AppendFloat(out, w.shading.intensity);
    out += ", \"colour\": ";
    AppendColour(out, w.colour);
    out += '}';
}

}  // namespace

std::string ProbesJson(const Inspection& inspection, const Picture& picture) {
    std::string out = "[";
    for (std::size_t i = 0; i < inspection.pixels.size(); ++i) {
        const PixelProbe& probe = inspection.pixels[i];
        out += i == 0 ? "\n    {\"pixel\": " : ",\n    {\"pixel\": ";
        AppendIntegers(out, {probe.pixel.X, probe.pixel.Y});
        out += ", \"writes\": [";
        for (std::size_t k = 0; k < probe.writes.size(); ++k) {
            out += k == 0 ? "\n      " : ",\n      ";
            AppendWrite(out, probe.writes[k]);
        }
        out += probe.writes.empty() ? "]" : "\n    ]";
        if (probe.writes.empty())
            out += inspection.coverage.IsHole(probe.pixel) ? ", \"hole\": true" : ", \"hole\": false";
        out += ", \"final\": ";
        const std::uint8_t* p = picture.ScanLine(probe.pixel.Y) + 3 * probe.pixel.X;
        AppendColour(out, {p[2], p[1], p[0]});
        out += '}';
    }
    out += inspection.pixels.empty() ? "]" : "\n  ]";
    return out;
}

std::string CoverageJson(const Coverage& coverage) {
    const Coverage::Statistics s = coverage.Summary();
    std::string out = "{\"holes\": " + std::to_string(s.holes) + ", \"written\": " + std::to_string(s.written) +
                      ", \"max\": " + std::to_string(s.max) + ", \"histogram\": [";
    const std::vector<std::int64_t> histogram = coverage.Histogram();
    for (std::size_t k = 0; k < histogram.size(); ++k) {
        if (k > 0) out += ", ";
        out += std::to_string(histogram[k]);
    }
    out += "]}";
    return out;
}

std::string InspectionStateFields(const Inspection& inspection, const Picture& picture) {
    std::string out;
    if (!inspection.pixels.empty()) out += "\"probes\": " + ProbesJson(inspection, picture) + ",\n  ";
    return out + "\"coverage\": " + CoverageJson(inspection.coverage);
}

}  // namespace terrella::cli
