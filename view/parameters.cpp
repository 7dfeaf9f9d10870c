#include "view/parameters.h"

#include "numeric/number_text.h"

namespace terrella {
namespace {
double Number(std::string_view text) { return TextToNumber(text).value; }
}  // namespace

double ReadWorldWindow(TDraw3D& view, std::string_view x1, std::string_view x2, std::string_view y1) {
    view.X1 = Number(x1);
    view.X2 = Number(x2);
    view.Y1 = Number(y1);
    view.Y2 = DeriveY2(view.X1, view.X2, view.Y1, view.ViewPicture.Width(), view.ViewPicture.Height());
    return view.Y2;
}

void ReadParameters(TDraw3D& view, const ParameterTexts& texts) {
    ReadWorldWindow(view, texts.X1, texts.X2, texts.Y1);
    view.PhiStart = 0;
    view.PhiEnd = StoreDouble(2 * kPi);
    view.ThetaStart = StoreDouble(-kPi / 2);
    view.ThetaEnd = StoreDouble(kPi / 2);
    view.AlfaView = Number(texts.AlfaView);
    view.BetaView = Number(texts.BetaView);
    view.D = Number(texts.D);
    view.AlfaLight = Number(texts.AlfaLight);
    view.BetaLight = Number(texts.BetaLight);
}

}  // namespace terrella
