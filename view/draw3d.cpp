/*
 * Creates the view picture, fills it and sets single pixels, three bytes each.
 */
#include "view/draw3d.h"

namespace terrella {

void TDraw3D::InitPicture(int width, int height) { ViewPicture = Picture(width, height); }

void TDraw3D::FillPicture(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    for (int y = 0; y < ViewPicture.Height(); ++y) {
        std::uint8_t* row = ViewPicture.ScanLine(y);
        for (int x = 0; x < ViewPicture.Width(); ++x) {
            row[3 * x] = blue;
            row[3 * x + 1] = green;
            row[3 * x + 2] = red;
        }
    }
}

void TDraw3D::PutPixel(ScreenPoint pt, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    // The row is fetched before the column is tested, so a row outside the picture raises even
    // where the column would have been skipped.
    std::uint8_t* row = ViewPicture.ScanLine(pt.Y);
    if (pt.X < 0 || pt.X >= ViewPicture.Width()) return;
    row[3 * pt.X] = blue;
    row[3 * pt.X + 1] = green;
    row[3 * pt.X + 2] = red;
}

}  // namespace terrella
