#include "windows/view_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "panel/control_panel.h"
#include "pictures/qt_picture.h"
#include "testsupport/desktop_fixture.h"
#include "windows/background_window.h"
#include "windows/texture_window.h"

namespace terrella {
namespace {

using ViewWindow = DesktopTest;

TEST_F(ViewWindow, ShowsTheViewPicturesOwnBytes) {
    Draw3D->View.PutPixel({0, 0}, 255, 0, 0);
    const QImage shown = Draw3D->grab().toImage();
    EXPECT_EQ(shown.pixelColor(1, 1), QColor(255, 0, 0));  // picture (0, 0) at window (1, 1)
    EXPECT_EQ(shown.pixelColor(2, 1), QColor(255, 255, 255));
    EXPECT_EQ(AsQImage(Draw3D->View.ViewPicture).constBits(), Draw3D->View.ViewPicture.Bits());
}

// On a high-density screen the picture is enlarged as a whole; at a whole-number ratio every
// picture pixel must become a block of exactly its own colour, never a blend of neighbours.
TEST_F(ViewWindow, AWholeNumberPixelRatioShowsEveryPixelAsABlockOfItsOwnColour) {
    constexpr int kSide = 8;
    auto colourAt = [](int x, int y) {  // neighbours differ in every channel
        return QColor((x + y) % 2 ? 255 : 0, x * 30, 240 - y * 30);
    };
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const QColor c = colourAt(x, y);
            Draw3D->View.PutPixel({x, y}, c.red(), c.green(), c.blue());
        }
    for (const int ratio : {2, 3}) {
        SCOPED_TRACE(ratio);
        QImage shown(kSide * ratio, kSide * ratio, QImage::Format_RGB32);
        shown.setDevicePixelRatio(ratio);
        shown.fill(Qt::black);
        Draw3D->Image->render(&shown);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                ASSERT_EQ(shown.pixelColor(x, y), colourAt(x / ratio, y / ratio)) << "device pixel " << x << "," << y;
    }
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
    Draw3D->ChooseSaveFile = [&](const QString&) { return fileName; };
    Control_Panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Control_Panel));
    QTest::keyClick(Control_Panel, Qt::Key_S, Qt::ControlModifier);
    Picture saved;
    LoadPicture(fileName, saved);
    EXPECT_TRUE(saved == Draw3D->View.ViewPicture);
    EXPECT_TRUE(boxes.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Formats, SaveView,
                         testing::Values(SaveCase{"Png", "view.png"}, SaveCase{"Bitmap", "view.BMP"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewWindow, CancellingTheSaveWritesNothing) {
    Draw3D->ChooseSaveFile = [](const QString&) { return QString(); };
    Draw3D->SaveView();
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(ViewWindow, ItsContextMenuOffersSaveViewWithCtrlS) {
    // "Save view…", the inspector's items after a separator, Compare's, the picture windows' items,
    // "Presentation", then what the panel adds ("Light from the Sun now", panel/render_test.cpp; the scenes;
    // the lessons).
    QStringList texts;
    for (const QAction* action : Draw3D->ContextMenu->actions()) texts << action->text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Save view…"),
                                  QString(),
                                  QStringLiteral("Inspect pixel"),
                                  QStringLiteral("Show coverage"),
                                  QStringLiteral("Show overlays"),
                                  QString(),
                                  QStringLiteral("Compare"),
                                  QStringLiteral("Difference"),
                                  QStringLiteral("Bilinear texels"),
                                  QString(),
                                  QStringLiteral("Show background window"),
                                  QStringLiteral("Show texture window"),
                                  QString(),
                                  QStringLiteral("Presentation"),
                                  QStringLiteral("Light from the Sun now"),
                                  QString(),
                                  QStringLiteral("Open scene…"),
                                  QStringLiteral("Save scene…"),
                                  QStringLiteral("Reset to defaults"),
                                  QStringLiteral("Lessons…")}));
    QAction* save = Draw3D->ContextMenu->actions().front();
    EXPECT_EQ(save, Draw3D->SaveAction);
    EXPECT_EQ(save->text(), "Save view…");
    EXPECT_EQ(save->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));

    // A right click on the view opens that menu; choosing the item saves.
    const QString fileName = folder.filePath("from-menu.png");
    Draw3D->ChooseSaveFile = [&](const QString&) { return fileName; };
    QWidget* opened = nullptr;
    QTimer::singleShot(0, [&] {
        opened = QApplication::activePopupWidget();
        if (opened) save->trigger();
        if (opened) opened->close();
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(100, 100), Draw3D->mapToGlobal(QPoint(100, 100)));
    QCoreApplication::sendEvent(Draw3D, &click);
    EXPECT_EQ(opened, Draw3D->ContextMenu);
    Picture saved;
    LoadPicture(fileName, saved);
    EXPECT_TRUE(saved == Draw3D->View.ViewPicture);
}

TEST_F(ViewWindow, SaveStartsInThePicturesFolderThenWhereTheLastSaveWent) {
    QStringList offered;
    QStringList answers = {folder.filePath("first.bmp"), QString(), folder.filePath("sub/second.png")};
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
    Draw3D->ChooseSaveFile = [&](const QString& start) {
        offered << start;
        return answers.takeFirst();
    };
    Draw3D->SaveView();
    Draw3D->SaveView();  // cancelled: the folder stays
    Draw3D->SaveView();
    Draw3D->ChooseSaveFile = [&](const QString& start) {
        offered << start;
        return QString();
    };
    Draw3D->SaveView();
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    EXPECT_EQ(offered, (QStringList{QFileInfo(pictures).isDir() ? pictures : QDir::homePath(), folder.path(),
                                    folder.path(), folder.filePath("sub")}));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(' ').toStdString();
}

// HOME set to a folder of the test's own for the length of one test.
class HomeSet {
public:
    explicit HomeSet(const QString& home) : saved_(qgetenv("HOME")), savedConfig_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("HOME", home.toUtf8());
        qunsetenv("XDG_CONFIG_HOME");  // no user-dirs.dirs naming another pictures folder
    }
    ~HomeSet() {
        qputenv("HOME", saved_);
        if (savedConfig_.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", savedConfig_);
    }

private:
    QByteArray saved_, savedConfig_;
};

// The real dialog, accepted as it opens: with no Pictures folder it starts in the home folder,
// which exists, with "view.png" as the name (Enter writes home/view.png, not home/Pictures.png),
// and it is kept above the panel, which stays on top of ordinary windows.
TEST_F(ViewWindow, TheSaveDialogStartsInAnExistingFolderWithViewPngAboveThePanel) {
    HomeSet home(folder.path());
    ASSERT_FALSE(QFileInfo::exists(folder.filePath("Pictures")));
    QString startedIn, named;
    bool onTop = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        startedIn = dialog->directory().absolutePath();
        named = dialog->selectedFiles().value(0);
        onTop = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    Draw3D->SaveAction->trigger();
    EXPECT_EQ(startedIn, QDir(folder.path()).absolutePath());
    EXPECT_EQ(named, QDir(folder.path()).absoluteFilePath("view.png"));
    EXPECT_TRUE(onTop);
    Picture saved;
    LoadPicture(folder.filePath("view.png"), saved);
    EXPECT_TRUE(saved == Draw3D->View.ViewPicture);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("Pictures.png")));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(' ').toStdString();
}

// The picture windows, under the view from the start (or hidden by their close box), come
// back in front from the view's menu, at their places.
TEST_F(ViewWindow, ItsMenuShowsTheBackgroundAndTextureWindowsInFront) {
    const struct {
        QAction* action;
        QWidget* window;
        QPoint place;
    } items[] = {{Draw3D->ShowBackgroundAction, FormOfBackGround, QPoint(276, 375)},
                 {Draw3D->ShowTextureAction, FormOfTexture, QPoint(49, 402)}};
    for (const auto& item : items) {
        item.window->close();
        Draw3D->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Draw3D));
        ASSERT_TRUE(Draw3D->ContextMenu->actions().contains(item.action));
        item.action->trigger();
        EXPECT_TRUE(item.window->isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(item.window)) << item.action->text().toStdString();
        EXPECT_EQ(item.window->pos(), item.place);
    }
}

}  // namespace
}  // namespace terrella
