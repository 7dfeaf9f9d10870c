// Start-up with the shipped pictures in the program directory and no sample server to
// reach: both load without a message and "Start" draws the globe, also when pressed while
// the samples are being fetched.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>
#include <QTimer>

#include <chrono>
#include <thread>

#include "panel/control_panel.h"
#include "panel/forms.h"
#include "pictures/program_dir.h"
#include "pictures/qt_picture.h"
#include "testsupport/desktop_fixture.h"
#include "testsupport/loopback_http_server.h"
#include "windows/background_window.h"
#include "windows/texture_window.h"
#include "windows/view_window.h"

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

// "Start" while the sample pictures are being fetched: the panel says so, no error box comes,
// and the render follows once the pictures are loaded.
TEST_F(StartUpWithPictures, StartDuringTheSampleFetchRendersOnceThePicturesAreIn) {
    DestroyForms();
    using namespace std::chrono_literals;
    test::LoopbackServer server([](test::Exchange& x) {
        std::this_thread::sleep_for(400ms);
        x.Respond(404, "");  // the pictures beside the program stay as they are
    });
    const QByteArray savedBase = qgetenv("TERRELLA_SAMPLE_BASE");
    qputenv("TERRELLA_SAMPLE_BASE", QByteArray::fromStdString(server.Base()));
    for (const char* proxy : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) qunsetenv(proxy);
    bool pressed = false, noted = false;
    QStringList boxesWhileFetching;
    QTimer::singleShot(200, [&] {
        noted = Control_Panel->SamplesNote->isVisible();
        Control_Panel->Start_Button->click();
        pressed = true;
        boxesWhileFetching = boxes;
    });
    CreateForms();
    qputenv("TERRELLA_SAMPLE_BASE", savedBase);
    ASSERT_TRUE(pressed) << "no event was handled during the fetch";
    EXPECT_TRUE(noted);
    EXPECT_TRUE(boxesWhileFetching.isEmpty()) << boxesWhileFetching.join(' ').toStdString();
    EXPECT_FALSE(Control_Panel->SamplesNote->isVisible());
    const Picture& view = Draw3D->View.ViewPicture;
    const Picture& background = FormOfBackGround->Image1->Bitmap();
    const auto globeDrawn = [&] { return !SamePixel(PixelOf(view, 658, 402), PixelOf(background, 658, 402)); };
    for (const auto deadline = std::chrono::steady_clock::now() + 20s;
         !globeDrawn() && std::chrono::steady_clock::now() < deadline;)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(globeDrawn());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(' ').toStdString();
}

}  // namespace
}  // namespace terrella
