// Start-up with the shipped pictures in the program directory and no sample server to
// reach: both load without a message and "Start" draws the globe.
#include <gtest/gtest.h>

#include <QString>

#include "pictures/program_dir.h"
#include "panel/control_panel.h"
#include "windows/background_window.h"
#include "pictures/qt_picture.h"
#include "windows/texture_window.h"
#include "windows/view_window.h"
#include "testsupport/desktop_fixture.h"

namespace terrella {
namespace {

using StartUpWithPictures = DesktopTest;

const std::uint8_t* PixelOf(const Picture& picture, int x, int y) { return picture.ScanLine(y) + 3 * x; }

bool SamePixel(const std::uint8_t* a, const std::uint8_t* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

TEST_F(StartUpWithPictures, LoadsBothWithoutAnyMessage) {
    EXPECT_TRUE(startUpBoxes.isEmpty()) << startUpBoxes.join(' ').toStdString();
    Picture earth, conus;
    LoadPicture(QString::fromStdString(ProgramDir + "EarthMap.bmp"), earth);
    LoadPicture(QString::fromStdString(ProgramDir + "Conus.bmp"), conus);
    EXPECT_TRUE(FormOfTexture->Image1->Bitmap() == earth);
    EXPECT_EQ(FormOfTexture->Image1->size(), QSize(earth.Width(), earth.Height()));
    EXPECT_TRUE(FormOfBackGround->Image1->Bitmap() == conus);
}

TEST_F(StartUpWithPictures, StartDrawsTheGlobeAtItsCentreOverTheBackground) {
    Control_Panel->Start_Button->click();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(' ').toStdString();
    const Picture& view = Draw3D->View.ViewPicture;
    const Picture& background = FormOfBackGround->Image1->Bitmap();
    EXPECT_FALSE(SamePixel(PixelOf(view, 658, 402), PixelOf(background, 658, 402)));
    EXPECT_TRUE(SamePixel(PixelOf(view, 1022, 766), PixelOf(background, 1022, 766)));
    EXPECT_TRUE(SamePixel(PixelOf(view, 0, 0), PixelOf(background, 0, 0)));
}

}  // namespace
}  // namespace terrella
