#pragma once
// From the panel's texts, or from plain numbers, to the view state.
#include <string>
#include <string_view>

#include "view/draw3d.h"

namespace terrella {

// The parameter fields of the control panel, as typed.
struct ParameterTexts {
    std::string X1 = "-4.5";
    std::string X2 = "2.5";
    std::string Y1 = "-2.5";
    std::string AlfaView = "10";
    std::string BetaView = "25";
    std::string D = "100";
    std::string AlfaLight = "49";
    std::string BetaLight = "13";

    friend bool operator==(const ParameterTexts&, const ParameterTexts&) = default;
};

// The same eight parameters as numbers, for a caller that computes them (a sequence of
// frames, a view dragged with the mouse). Defaults as on the panel; angles in degrees.
struct ViewParameters {
    double X1 = -4.5;       // left world limit
    double X2 = 2.5;        // right world limit
    double Y1 = -2.5;       // lower world limit; the upper one is derived
    double AlfaView = 10;   // horizontal view angle, degrees
    double BetaView = 25;   // vertical view angle, degrees
    double D = 100;         // eye distance, world units
    double AlfaLight = 49;  // horizontal light angle, degrees
    double BetaLight = 13;  // vertical light angle, degrees
};

// X1, X2 and Y1 from their texts, each stored at once, then Y2 derived from them and the
// view picture's proportions. Returns the new Y2.
double ReadWorldWindow(TDraw3D& view, std::string_view x1, std::string_view x2, std::string_view y1);

// Every parameter of a render into the view state, in the panel's order, with the sweep
// limits of the whole globe. A text is converted just before its field is stored, so a
// text that raises leaves the fields before it written.
void ReadParameters(TDraw3D& view, const ParameterTexts& texts);
// The same from numbers, stored in the same order.
void ReadParameters(TDraw3D& view, const ViewParameters& values);

}  // namespace terrella
