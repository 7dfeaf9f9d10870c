#pragma once
// From the panel's texts to the view state.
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
};

// X1, X2 and Y1 from their texts, each stored at once, then Y2 derived from them and the
// view picture's proportions. Returns the new Y2.
double ReadWorldWindow(TDraw3D& view, std::string_view x1, std::string_view x2, std::string_view y1);

// Every parameter of a render into the view state, in the panel's order, with the sweep
// limits of the whole globe.
void ReadParameters(TDraw3D& view, const ParameterTexts& texts);

}  // namespace terrella
