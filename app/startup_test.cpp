// Start-up and the end of the program. This test program lives in a folder of its own
// with no pictures in it, and runs from another working directory.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "panel/control_panel.h"
#include "panel/forms.h"
#include "pictures/program_dir.h"
#include "testsupport/desktop_fixture.h"
#include "testsupport/loopback_http_server.h"
#include "windows/background_window.h"
#include "windows/texture_window.h"
#include "windows/view_window.h"

namespace terrella {
namespace {

using StartUp = DesktopTest;

TEST_F(StartUp, WithoutPicturesShowsOneMessageNamingConusAndStillShowsThePanel) {
    const QString conus = QString::fromStdString(ProgramDir) + "Conus.bmp";
    ASSERT_FALSE(QFileInfo::exists(conus));
    ASSERT_EQ(startUpBoxes.size(), 1);
    EXPECT_TRUE(startUpBoxes[0].contains(conus)) << startUpBoxes[0].toStdString();
    EXPECT_TRUE(startUpBoxes[0].endsWith(u'.'));
    EXPECT_EQ(startUpTitles[0], "terrella_desktop_tests");
    // Both windows stay empty; the texture's control keeps its designed size.
    EXPECT_TRUE(FormOfBackGround->Image1->Bitmap().Empty());
    EXPECT_TRUE(FormOfTexture->Image1->Bitmap().Empty());
    EXPECT_EQ(FormOfTexture->Image1->size(), QSize(461, 304));
    EXPECT_TRUE(Control_Panel->isVisible());
}

TEST_F(StartUp, SetsProgramDirToThisProgramsFolderWhateverTheWorkingDirectory) {
    ASSERT_NE(QDir::currentPath(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(QString::fromStdString(ProgramDir), QCoreApplication::applicationDirPath() + u'/');
    EXPECT_EQ(Control_Panel->OpenDialog1->InitialDir, QString::fromStdString(ProgramDir));
}

TEST_F(StartUp, ShowsAWhiteFramelessViewAtTheScreensTopLeft) {
    ASSERT_NE(Draw3D, nullptr);
    EXPECT_TRUE(Draw3D->isVisible());
    EXPECT_TRUE(Draw3D->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(Draw3D->geometry(), QRect(0, 0, 1024, 768));
    EXPECT_EQ(Draw3D->Image->geometry(), QRect(1, 1, 1024, 768));
    EXPECT_EQ(Draw3D->Image->parentWidget(), Draw3D->Panel);
    const Picture& view = Draw3D->View.ViewPicture;
    ASSERT_EQ(view.Width(), 1024);
    ASSERT_EQ(view.Height(), 768);
    for (int y = 0; y < view.Height(); ++y)
        for (int x = 0; x < 3 * view.Width(); ++x) ASSERT_EQ(view.ScanLine(y)[x], 255) << "row " << y;
}

TEST_F(StartUp, CreatesThePictureWindowsAsDesigned) {
    EXPECT_EQ(FormOfBackGround->windowTitle(), "Background");
    EXPECT_EQ(FormOfBackGround->pos(), QPoint(276, 375));
    EXPECT_EQ(FormOfBackGround->Image1->geometry(), QRect(0, 0, 435, 302));
    EXPECT_LE(QFontMetrics(FormOfBackGround->font()).height(), 11);
    EXPECT_EQ(FormOfTexture->windowTitle(), "Texture");
    EXPECT_EQ(FormOfTexture->pos(), QPoint(49, 402));
    EXPECT_LE(QFontMetrics(FormOfTexture->font()).height(), 10);
    EXPECT_TRUE(FormOfBackGround->isVisible());
    EXPECT_TRUE(FormOfTexture->isVisible());
}

TEST_F(StartUp, ExitHidesTheViewAndEndsTheMessageLoopWithStatusZero) {
    QTimer::singleShot(0, Control_Panel->Exit_Button, &QPushButton::click);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(Draw3D->isVisible());
}

// Ends the message loop with 1 when nothing else ended it in time.
class LoopDeadline {
public:
    LoopDeadline() {
        stuck_.setSingleShot(true);
        QObject::connect(&stuck_, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        stuck_.start(5000);
    }

private:
    QTimer stuck_;
};

TEST_F(StartUp, ClosingTheBackgroundWindowEndsTheProgramAndTheTextureWindowOnlyHides) {
    bool textureHidden = false;
    QTimer::singleShot(0, [&] {
        FormOfTexture->close();
        textureHidden = !FormOfTexture->isVisible();
        // Still running: a queued call after the close is still delivered.
        QTimer::singleShot(0, FormOfBackGround, &QWidget::close);
    });
    LoopDeadline deadline;
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(FormOfBackGround->isVisible());
    EXPECT_TRUE(textureHidden);
}

// Without its panel the program could be neither steered nor ended: its close box (or
// Alt+F4) is "Exit".
TEST_F(StartUp, ClosingThePanelEndsTheProgramAsExitDoes) {
    QTimer::singleShot(0, Control_Panel, &QWidget::close);
    LoopDeadline deadline;
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(Draw3D->isVisible());
}

// The sample server of one test, put back to the refusing one afterwards. No proxy: the
// requests go straight to the loopback server.
class SampleServerSet {
public:
    explicit SampleServerSet(const std::string& base) : saved_(qgetenv("TERRELLA_SAMPLE_BASE")) {
        qputenv("TERRELLA_SAMPLE_BASE", QByteArray::fromStdString(base));
        for (const char* proxy : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) qunsetenv(proxy);
    }
    ~SampleServerSet() { qputenv("TERRELLA_SAMPLE_BASE", saved_); }

private:
    QByteArray saved_;
};

// Counts the paints of the view window and the panel, wherever they go, and whether both
// windows were shown by then.
class WindowPaints : public QObject {
public:
    WindowPaints() { qApp->installEventFilter(this); }
    ~WindowPaints() override { qApp->removeEventFilter(this); }
    std::atomic<int> view = 0, panel = 0;
    std::atomic<bool> shown = false;
    bool Both() const { return view > 0 && panel > 0; }
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget) {
            if (Draw3D && widget->window() == Draw3D) ++view;
            if (Control_Panel && widget->window() == Control_Panel) ++panel;
            if (Both() && Draw3D && Control_Panel) shown = shown || (Draw3D->isVisible() && Control_Panel->isVisible());
        }
        return false;
    }
};

// The server answers only once both windows were painted, or after a deadline that only a
// program painting nothing during the download reaches: no timer guesses when the loop runs.
TEST_F(StartUp, StaysPaintedAndResponsiveWhileTheSamplesDownloadInTheirOrder) {
    DestroyForms();
    using namespace std::chrono_literals;
    WindowPaints paints;
    std::atomic<int> answeredAfterPaints = 0;
    test::LoopbackServer server([&](test::Exchange& x) {
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (!paints.Both() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
        answeredAfterPaints += paints.Both();
        x.Respond(404, "");
    });
    SampleServerSet set(server.Base());
    CreateForms();
    server.Stop();
    EXPECT_EQ(answeredAfterPaints, 2) << "the windows were not painted during the download";
    EXPECT_TRUE(paints.shown);
    const std::string folder = "/pg/Algoritmy/09_real/Glomira/";
    EXPECT_EQ(server.Targets(), (std::vector<std::string>{folder + "Conus.bmp", folder + "EarthMap.bmp"}));
}

TEST_F(StartUp, ExitDuringTheSampleDownloadEndsTheProgramWithStatusZero) {
    EXPECT_EXIT(
        {
            DestroyForms();
            test::LoopbackServer server([](test::Exchange& x) { x.WaitUntilClosed(); });
            SampleServerSet set(server.Base());
            QTimer::singleShot(200, [] { Control_Panel->Exit_Button->click(); });
            CreateForms();
            std::fputs("start-up went on\n", stderr);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace terrella
