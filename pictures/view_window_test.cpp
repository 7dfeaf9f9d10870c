/*
 * Checks what the view window shows and what saving leaves on disk. The save tests replace
 * ChooseSaveFile with a function that answers at once, so no dialog waits for a user.
 */
#include "pictures/view_window.h"

#include <gtest/gtest.h>

#include <QTest>

#include "testsupport/desktop_fixture.h"
#include "panel/control_panel.h"
#include "pictures/picture_file.h"

namespace terrella {
namespace {

using ViewWindow = DesktopTest;

TEST_F(ViewWindow, ShowsTheViewPicturesOwnBytes) {
    Draw3D->View.PutPixel({0, 0}, 255, 0, 0);
    const QImage shown = Draw3D->grab().toImage();
    EXPECT_EQ(shown.pixelColor(1, 1), QColor(255, 0, 0));  // picture (0, 0) at window (1, 1)
    EXPECT_EQ(shown.pixelColor(2, 1), QColor(255, 255, 255));
    // Compares addresses, not pixels: AsQImage must wrap the picture's memory. constBits is
    // needed, since bits could detach the image into a copy.
    EXPECT_EQ(AsQImage(Draw3D->View.ViewPicture).constBits(), Draw3D->View.ViewPicture.Bits());
}

struct SaveCase {
    const char* name;
    const char* fileName;
};

class SaveView : public DesktopTest, public testing::WithParamInterface<SaveCase> {};

TEST_P(SaveView, CtrlSWritesTheViewPictureToTheChosenFile) {
    LoadSmallPictures();
    Control_Panel->Start_Button->click();
    const QString fileName = folder.filePath(GetParam().fileName);
    Draw3D->ChooseSaveFile = [&] { return fileName; };
    // The key goes to the control panel, not the view window, so the shortcut has to work from
    // there as well.
    Control_Panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Control_Panel));
    QTest::keyClick(Control_Panel, Qt::Key_S, Qt::ControlModifier);
    Picture saved;
    LoadPicture(fileName, saved);
    EXPECT_TRUE(saved == Draw3D->View.ViewPicture);
    EXPECT_TRUE(boxes.isEmpty());
}

// The upper-case "BMP" also checks that the extension is matched in any case of letters, on saving
// and on reading back.
INSTANTIATE_TEST_SUITE_P(Formats, SaveView,
                         testing::Values(SaveCase{"Png", "view.png"}, SaveCase{"Bitmap", "view.BMP"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewWindow, CancellingTheSaveWritesNothing) {
    // A null QString counts as empty, which is the answer that cancels.
    Draw3D->ChooseSaveFile = [] { return QString(); };
    Draw3D->SaveView();
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

}  // namespace
}  // namespace terrella
