#pragma once
// The eight parameters of a render, listed once: the panel builds its fields from this
// table and reads them through it, the live view writes them, terrella-render takes one
// option for each, a scene file and a link one key for each, the page one text for each.
// A parameter added to ParameterTexts, ViewParameters and this table reaches all of them.
#include <cstddef>
#include <string>
#include <string_view>

#include "view/draw3d.h"
#include "view/parameters.h"

namespace terrella {

struct Parameter {
    const char* name;                   // the view state's field; the key in the page's object of texts
    double TDraw3D::*field;             // where ReadParameters stores it
    std::string ParameterTexts::*text;  // as typed on the panel
    double ViewParameters::*value;      // as a number
    const char* option;                 // terrella-render's option, which takes the text as typed
    const char* caption;                // the panel's label beside the field
    const char* meaning;                // what the number is, with its unit (terrella-render --help)
    const char* defaultText;            // the field's text when the panel opens
};

// In the panel's order, which is also the order in which a render reads them.
inline constexpr Parameter kParameters[] = {
    {"X1", &TDraw3D::X1, &ParameterTexts::X1, &ViewParameters::X1, "--x1", "x =", "left world limit", "-4.5"},
    {"X2", &TDraw3D::X2, &ParameterTexts::X2, &ViewParameters::X2, "--x2", "x =", "right world limit", "2.5"},
    {"Y1", &TDraw3D::Y1, &ParameterTexts::Y1, &ViewParameters::Y1, "--y1", "y =", "lower world limit", "-2.5"},
    {"AlfaView", &TDraw3D::AlfaView, &ParameterTexts::AlfaView, &ViewParameters::AlfaView, "--alfa-view",
     "Horizont. angle", "horizontal view angle, degrees", "10"},
    {"BetaView", &TDraw3D::BetaView, &ParameterTexts::BetaView, &ViewParameters::BetaView, "--beta-view",
     "Vertical angle", "vertical view angle, degrees", "25"},
    {"D", &TDraw3D::D, &ParameterTexts::D, &ViewParameters::D, "--distance", "Center Dist.", "eye distance", "100"},
    {"AlfaLight", &TDraw3D::AlfaLight, &ParameterTexts::AlfaLight, &ViewParameters::AlfaLight, "--alfa-light",
     "Horizont. angle", "horizontal light angle, degrees", "49"},
    {"BetaLight", &TDraw3D::BetaLight, &ParameterTexts::BetaLight, &ViewParameters::BetaLight, "--beta-light",
     "Vertikální úhel", "vertical light angle, degrees", "13"},
};
inline constexpr std::size_t kParameterCount = std::size(kParameters);

// The row of a parameter by its name; a name not in the table does not compile.
consteval const Parameter& ParameterNamed(std::string_view name) {
    for (const Parameter& parameter : kParameters)
        if (parameter.name == name) return parameter;
    throw "no parameter of that name";
}

// Its place in the table, for a front end that keeps one thing per parameter in an array.
inline std::size_t IndexOf(const Parameter& parameter) { return std::size_t(&parameter - kParameters); }

// X1, X2 and Y1: the world window, from which Y2 is derived whenever one of them changes.
inline bool InWorldWindow(const Parameter& parameter) {
    return parameter.field == &TDraw3D::X1 || parameter.field == &TDraw3D::X2 || parameter.field == &TDraw3D::Y1;
}

}  // namespace terrella
