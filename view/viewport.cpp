#include "view/draw3d.h"

namespace terrella {

// Each field is stored as soon as it is computed, so a failing step leaves the fields of
// the steps before it with their new values and the rest with their old ones.
void TDraw3D::SetWindow(double x1, double x2, double y1, double y2) {
    SetWindow(x1, x2, y1, y2, ViewPicture.Width(), ViewPicture.Height());
}

void TDraw3D::SetWindow(double x1, double x2, double y1, double y2, int width, int height) {
    SX = StoreDouble(Divide(width, Extended(x2) - x1));
    SY = StoreDouble(Divide(height, Extended(y2) - y1));
    OX = StoreDouble(-Extended(x1) * SX);
    OY = StoreDouble(Extended(y2) * SY);
}

double DeriveY2(double x1, double x2, double y1, int width, int height) {
    return StoreDouble(Divide((Extended(x2) - x1) * height, width) + y1);
}

}  // namespace terrella
