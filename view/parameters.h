#pragma once
// From the panel's texts, or from plain numbers, to the view state.
#include <string>
#include <string_view>

#include "view/draw3d.h"

namespace terrella {

// The parameter fields of the control panel, as typed; by default the panel's initial texts.
struct ParameterTexts {
    std::string X1 = Default(&ParameterTexts::X1);
    std::string X2 = Default(&ParameterTexts::X2);
    std::string Y1 = Default(&ParameterTexts::Y1);
    std::string AlfaView = Default(&ParameterTexts::AlfaView);
    std::string BetaView = Default(&ParameterTexts::BetaView);
    std::string D = Default(&ParameterTexts::D);
    std::string AlfaLight = Default(&ParameterTexts::AlfaLight);
    std::string BetaLight = Default(&ParameterTexts::BetaLight);

    // A field's initial text, from the table of parameters (view/parameter_table.h).
    static std::string Default(std::string ParameterTexts::*field);

    friend bool operator==(const ParameterTexts&, const ParameterTexts&) = default;
};

// The same eight parameters as numbers, for a caller that computes them (a sequence of
// frames, a view dragged with the mouse). By default the panel's initial texts read as the
// panel reads them; angles in degrees.
struct ViewParameters {
    double X1 = Default(&ViewParameters::X1);                // left world limit
    double X2 = Default(&ViewParameters::X2);                // right world limit
    double Y1 = Default(&ViewParameters::Y1);                // lower world limit; the upper one is derived
    double AlfaView = Default(&ViewParameters::AlfaView);    // horizontal view angle, degrees
    double BetaView = Default(&ViewParameters::BetaView);    // vertical view angle, degrees
    double D = Default(&ViewParameters::D);                  // eye distance, world units
    double AlfaLight = Default(&ViewParameters::AlfaLight);  // horizontal light angle, degrees
    double BetaLight = Default(&ViewParameters::BetaLight);  // vertical light angle, degrees

    static double Default(double ViewParameters::*field);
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
