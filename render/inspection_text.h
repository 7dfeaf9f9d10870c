#pragma once
// The inspector's words, written once for every front end that shows an inspection (the
// desktop's inspector window and overlays, the page): the view state's lines, the table's
// columns and cells, the verdicts and the coverage legend's figures. Every number is one the
// pass stored, as the shortest text that reads back as that very value; the readable form
// rounds it for the eye only, never for what is copied.
#include <string>
#include <vector>

#include "render/inspection.h"
#include "render/inverse_mapping.h"

namespace terrella {

// Significant digits of a number in its readable form.
inline constexpr int kReadableDigits = 6;

// How a table cell writes its numbers: every digit, or kReadableDigits of them.
enum class Digits { All, Readable };

std::string NumberText(double value, Digits digits = Digits::All);
std::string NumberText(float value, Digits digits = Digits::All);
std::string VectorText(TVector v, Digits digits = Digits::All);  // "(x, y, z)"
std::string PointText(TPoint2D p, Digits digits = Digits::All);  // "(x, y)"
std::string PixelText(ScreenPoint p);                            // "(column, row)"
std::string RgbText(Colour c);                                   // "red, green, blue"

// --- The view state of the pass, above the table.
inline constexpr const char* kStateTitle = "The view state of the last pass";

struct StateEntry {
    std::string name;   // the field's name in the view state: "Eye", "SX"...
    std::string value;  // every digit
};
struct StateLine {
    std::vector<StateEntry> entries;
    std::string note;  // after the last entry: the unit where it is not plain
};
// Eye, Normal, Light; AxisX, AxisY, AxisZ; SX, SY, OX, OY; PhiStep, ThetaStep.
std::vector<StateLine> StateLines(const TDraw3D& view);
// "Eye (…)<separator>Normal (…)…" and the line's note.
std::string StateLineText(const StateLine& line, const std::string& separator);

// --- The table: one row a texel, in sweep order.
struct InspectorColumn {
    const char* caption;
    const char* meaning;  // what the number is: unit, sign, the step that made it
};
inline constexpr InspectorColumn kInspectorColumns[] = {
    {"row", "Texture row, 0 at the top (north). The sweep takes the rows from the bottom (the south pole) up."},
    {"column", "Texture column, 0 at the left. Every row of the sweep starts at column 1070 and wraps round."},
    {"longitude °",
     "Phi in degrees, from -180 to 180 (east positive). The sweep adds PhiStep to it at every texel, from 0 at the "
     "row's first column (the globe's x axis), in radians."},
    {"latitude °",
     "Theta in degrees, from -90 (south) to 90 (north). The sweep adds ThetaStep to it after every row, from -90, "
     "in radians."},
    {"P",
     "The globe point (x, y, z) in world units, on the sphere of radius 2: SpherePoint(Phi, Theta) = "
     "(2 cos Theta cos Phi, 2 cos Theta sin Phi, 2 sin Theta)."},
    {"Normal · P",
     "Dot(Normal, P), world units. Above 0 the point faces the eye: only then is its texel fetched, shaded and "
     "written."},
    {"Q", "Project(P): the point's place (X, Y) on the picture plane, in world units, by AxisX, AxisY and AxisZ."},
    {"pixel",
     "(ScreenX(Q.X), ScreenY(Q.Y)): the view pixel, column from the left and row from the top, rounded to the "
     "nearest (a tie to even)."},
    {"texel", "The texel's colour as fetched (GetTexel): red, green, blue, each 0 to 255."},
    {"class",
     "The shadow test, then the colour rule: \"land (shadowed: black)\" where the eye and the light lie on "
     "opposite sides of the plane touching the globe at P (the colour turns black); else water (blue above red and "
     "above green) or land, which chooses the curve."},
    {"CosEye",
     "Cosine of the angle between ToCentre (-P) and ToEye (Eye - P), single precision. Negative: the eye lies "
     "outside the plane touching the globe at P."},
    {"Intensity at start",
     "Cosine of the angle between ToCentre (-P) and Light, single precision. Negative on the lit side."},
    {"Intensity",
     "The factor k that scales the channels, single precision, after the curve: land 1.15 · |k|^1.5; water "
     "(lit) √|k| · (1 + 9 · e^(-150 · WaterAngle²)), the bright spot where the light falls straight."},
    {"colour written",
     "The shaded colour written to the pixel (PutPixel): red, green, blue, each 0 to 255. The last texel written "
     "to a pixel is what it shows."},
};
inline constexpr int kTexelColourColumn = 8;
inline constexpr int kColourWrittenColumn = 13;

// The cells of a texel's row: all of kInspectorColumns for a texel that faces the eye, else
// the first eight and why the rest is empty.
std::vector<std::string> VisitCells(const TexelVisit& visit, Digits digits = Digits::All);

// --- What a probe found, in a sentence.
std::string PixelVerdict(const PixelProbe& probe, bool hole);
std::string TexelVerdict(const TexelProbe& probe);

// --- The coverage map's legend (its classes are kCoverageLegend).
inline constexpr const char* kCoverageTitle = "Texels written to each pixel";
inline constexpr const char* kCoverageCounting = "Counting the texels of the last pass…";
std::vector<std::string> CoverageFigureLines(const Coverage::Statistics& figures);

// --- One pixel's journey through the inverse mapping (inverse_mapping.h), pixel to texel.
inline constexpr const char* kJourneyTitle = "The inverse mapping of one pixel: pixel to texel";

struct JourneyLine {
    std::string step;   // what the number is
    std::string value;  // the journey's own number
};
// The pixel, the picture-plane point of its centre, then (on the globe) the sphere point,
// its longitude and latitude, the weights, each texel taken with its weight and colour, the
// filtered colour and the colour shaded; off the globe, the background's colour.
std::vector<JourneyLine> JourneyLines(const PixelJourney& journey, Digits digits = Digits::All);

}  // namespace terrella
