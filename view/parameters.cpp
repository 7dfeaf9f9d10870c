/*
 * Moves a set of render parameters into a TDraw3D, and supplies the default values of both
 * parameter structs. Texts and numbers run through the same templates, so they differ only in the
 * Number overload applied to each value. Defaults come from kParameters, where RowOf finds the row
 * by its member pointer.
 */
#include "view/parameters.h"

#include <stdexcept>

#include "numeric/number_text.h"
#include "view/parameter_table.h"

namespace terrella {
namespace {

double Number(std::string_view text) { return TextToNumber(text).value; }
double Number(double value) { return value; }

template <class Value>
double ReadWindow(TDraw3D& view, const Value& x1, const Value& x2, const Value& y1) {
    view.X1 = Number(x1);
    view.X2 = Number(x2);
    view.Y1 = Number(y1);
    // Y2 depends on the picture's size at this moment, so the picture must have its dimensions
    // before the parameters are read.
    view.Y2 = DeriveY2(view.X1, view.X2, view.Y1, view.ViewPicture.Width(), view.ViewPicture.Height());
    return view.Y2;
}

// One order for texts and numbers: the world window (Y2 derived from it), the sweep
// limits, the view, the eye distance, the light.
template <class Parameters>
void ReadInOrder(TDraw3D& view, const Parameters& p) {
    ReadWindow(view, p.X1, p.X2, p.Y1);
    view.PhiStart = 0;
    view.PhiEnd = StoreDouble(2 * kPi);
    view.ThetaStart = StoreDouble(-kPi / 2);
    view.ThetaEnd = StoreDouble(kPi / 2);
    view.AlfaView = Number(p.AlfaView);
    view.BetaView = Number(p.BetaView);
    view.D = Number(p.D);
    view.AlfaLight = Number(p.AlfaLight);
    view.BetaLight = Number(p.BetaLight);
}

template <class Member>
const Parameter& RowOf(Member Parameter::*column, Member field) {
    for (const Parameter& parameter : kParameters)
        if (parameter.*column == field) return parameter;
    // Reached when a struct member has no row. The defaults are member initializers, so
    // constructing the struct throws.
    throw std::logic_error("a parameter missing from the table");
}

}  // namespace

std::string ParameterTexts::Default(std::string ParameterTexts::*field) {
    return RowOf(&Parameter::text, field).defaultText;
}

double ViewParameters::Default(double ViewParameters::*field) {
    // Same conversion as Number applies to a text, so "-4.5" gives the same X1 by either route.
    return TextToNumber(RowOf(&Parameter::value, field).defaultText).value;
}

double ReadWorldWindow(TDraw3D& view, std::string_view x1, std::string_view x2, std::string_view y1) {
    return ReadWindow(view, x1, x2, y1);
}

void ReadParameters(TDraw3D& view, const ParameterTexts& texts) { ReadInOrder(view, texts); }
void ReadParameters(TDraw3D& view, const ViewParameters& values) { ReadInOrder(view, values); }

}  // namespace terrella
