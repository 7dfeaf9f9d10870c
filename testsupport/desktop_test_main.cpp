// The desktop tests' entry: the real application object (so its default handler is the one
// under test) on Qt's offscreen platform with a screen large enough for the view window.
#include <gtest/gtest.h>

#include <QByteArray>

#include "pictures/qt_picture.h"
#include "windows/application.h"

int main(int argc, char** argv) {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" OFFSCREEN_SCREEN_CONFIG);
    testing::InitGoogleTest(&argc, argv);
    // Death tests start the test program afresh rather than fork a process with a GUI.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    terrella::TApplication application(argc, argv);
    terrella::SetPictureAllocationLimit();
    return RUN_ALL_TESTS();
}
