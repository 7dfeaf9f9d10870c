// The hidden loader buttons, their open dialog, and the picture windows' own ways in.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include "numeric/error.h"
#include "panel/control_panel.h"
#include "pictures/program_dir.h"
#include "pictures/qt_picture.h"
#include "testsupport/desktop_fixture.h"
#include "windows/application.h"
#include "windows/background_window.h"
#include "windows/texture_window.h"
#include "windows/view_window.h"

namespace terrella {
namespace {

// The filter is label and patterns in turn, parted by bars. Only the patterns are split at
// semicolons, so the first label keeps its "; " while "*.png;*bmp" becomes "*.png *bmp". The
// pattern without a dot must come through exactly as it was given.
TEST(OpenDialogFilter, GivesTheThreeChoicesWithTheUndottedBitmapPattern) {
    EXPECT_EQ(NameFilters("supported files *.png; *.bmp|*.png;*bmp|*.png|*.png|*.bmp|*.bmp"),
              (QStringList{"supported files *.png; *.bmp (*.png *bmp)", "*.png (*.png)", "*.bmp (*.bmp)"}));
}

// What the loader says about `fileName`, as the panel's loaders must show it.
QString LoaderMessage(const QString& fileName) {
    // Loading into a scratch picture leaves the windows alone, and taking the text from the loader
    // keeps the tests free of its wording.
    Picture scratch;
    try {
        LoadPicture(fileName, scratch);
    } catch (const Error& error) {
        return QString::fromUtf8(error.what());
    }
    // Empty means that the file loaded without an error.
    return {};
}

using Loaders = DesktopTest;

TEST_F(Loaders, DialogStartsInTheProgramDirectoryWithThePanelsFilter) {
    QString filter, initialDir;
    // Stands in for the real dialog, so that no window opens. It notes what the panel set before
    // the call and returns false, as a cancelled dialog does.
    Control_Panel->OpenDialog1->Choose = [&](TOpenDialog& dialog) {
        filter = dialog.Filter;
        initialDir = dialog.InitialDir;
        return false;
    };
    Control_Panel->LoadingButton->click();
    EXPECT_EQ(filter, "supported files *.png; *.bmp|*.png;*bmp|*.png|*.png|*.bmp|*.bmp");
    EXPECT_EQ(initialDir, QString::fromStdString(ProgramDir));
}

// The old texture is 200 x 100, so a control that kept its size would show up against 1200 x 300.
TEST_F(Loaders, TextureLoadingReplacesTheTextureAndItsControlTakesItsSize) {
    LoadSmallPictures();
    const Picture texture = Uniform(1200, 300, {200, 0, 0});
    ChooseInDialog(WriteFile("wide.bmp", texture));
    Control_Panel->LoadingButton->click();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(' ').toStdString();
    EXPECT_TRUE(FormOfTexture->Image1->Bitmap() == texture);
    EXPECT_EQ(FormOfTexture->Image1->size(), QSize(1200, 300));
}

TEST_F(Loaders, BackGroundLoadingReplacesTheBackgroundAndTheNextStartUsesIt) {
    LoadSmallPictures();
    const Picture background = Uniform(1024, 768, {1, 2, 3});
    ChooseInDialog(WriteFile("sky.bmp", background));
    Control_Panel->Button1->click();
    EXPECT_TRUE(FormOfBackGround->Image1->Bitmap() == background);
    EXPECT_EQ(FormOfBackGround->Image1->size(), QSize(435, 302));  // fixed size
    Control_Panel->Start_Button->click();
    // The picture's first pixel is expected to show the background. Its bytes run blue, green, red
    // while Uniform takes red, green, blue: {1, 2, 3} is read back as 3 at index 0 and 1 at index
    // 2.
    const std::uint8_t* corner = Draw3D->View.ViewPicture.ScanLine(0);
    EXPECT_EQ(corner[0], 3);  // blue
    EXPECT_EQ(corner[2], 1);  // red
}

TEST_F(Loaders, CancelChangesNothing) {
    LoadSmallPictures();
    // Both pictures are kept before the clicks, because one test covers both loaders:
    // LoadingButton for the texture, Button1 for the background.
    const Picture texture = FormOfTexture->Image1->Bitmap();
    const Picture background = FormOfBackGround->Image1->Bitmap();
    ChooseInDialog("");
    Control_Panel->LoadingButton->click();
    Control_Panel->Button1->click();
    EXPECT_TRUE(FormOfTexture->Image1->Bitmap() == texture);
    EXPECT_EQ(FormOfTexture->Image1->size(), QSize(200, 100));
    EXPECT_TRUE(FormOfBackGround->Image1->Bitmap() == background);
    EXPECT_TRUE(boxes.isEmpty());
}

// One file that the texture loader must refuse. With no content the file is never created, which
// is how the "Missing" case comes about.
struct BadFileCase {
    const char* name;
    const char* fileName;
    QByteArray content;  // written unless empty
};

class LoaderErrors : public DesktopTest, public testing::WithParamInterface<BadFileCase> {};

TEST_P(LoaderErrors, GoToTheDefaultHandlerAndKeepTheOldPictureAndSize) {
    LoadSmallPictures();
    const QString fileName = folder.filePath(GetParam().fileName);
    if (!GetParam().content.isEmpty()) {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().content);
    }
    // Asked for only after the file is written, so that the loader meets the same file here as at
    // the click.
    const QString message = LoaderMessage(fileName);
    // Without a message the file would have loaded, and the case would prove nothing about errors.
    ASSERT_FALSE(message.isEmpty());
    const Picture texture = FormOfTexture->Image1->Bitmap();
    ChooseInDialog(fileName);
    Control_Panel->LoadingButton->click();
    // Comparing the whole list also checks that the error is shown once, not twice.
    EXPECT_EQ(boxes, QStringList{ErrorText(message)});
    EXPECT_TRUE(FormOfTexture->Image1->Bitmap() == texture);
    EXPECT_EQ(FormOfTexture->Image1->size(), QSize(200, 100));
}

// The files fail in different ways: no file at all, text without the "BM" signature, a signature
// followed by only two bytes (a bitmap file header takes 14), and a name whose extension is not a
// picture's.
INSTANTIATE_TEST_SUITE_P(Files, LoaderErrors,
                         testing::Values(BadFileCase{"Missing", "missing.bmp", {}},
                                         BadFileCase{"NotABitmap", "text.bmp", "Hello, this is no bitmap at all."},
                                         BadFileCase{"ShortHeader", "short.bmp", "BM12"},
                                         BadFileCase{"UnknownExtension", "notes.txt", "BM"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A background smaller than the view, or an empty texture, would fail only at "Start": each
// is refused when it is loaded, with a message naming the file and the sizes, and the window
// keeps its picture.
struct UnusableCase {
    const char* name;
    bool background;    // else the texture
    int width, height;  // 0 x 0: an empty file
    const char* fileName;
    // The full text of the one box expected.
    const char* box;
};

class UnusablePictures : public DesktopTest, public testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusablePictures, AreRefusedWhenLoadedAndTheOldPictureStays) {
    LoadSmallPictures();
    const UnusableCase& c = GetParam();
    // The cast gives both branches a common type; the two windows are of different classes, and
    // the conditional needs one pointer type.
    TPictureWindow* window = c.background ? static_cast<TPictureWindow*>(FormOfBackGround) : FormOfTexture;
    const Picture before = window->Image1->Bitmap();
    // Saved, not written as a number, because the windows differ: the texture's control takes the
    // size of its picture, the background's stays at 435 x 302.
    const QSize size = window->Image1->size();
    QString fileName = folder.filePath(c.fileName);
    // Opening the file for writing creates it with no bytes, and it is closed at the end of the
    // block, before the loader reads it.
    if (c.width == 0) {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    } else {
        fileName = WriteFile(c.fileName, Uniform(c.width, c.height, {1, 2, 3}));
    }
    ChooseInDialog(fileName);
    (c.background ? Control_Panel->Button1 : Control_Panel->LoadingButton)->click();
    EXPECT_EQ(boxes, QStringList{c.box});
    EXPECT_TRUE(window->Image1->Bitmap() == before);
    EXPECT_EQ(window->Image1->size(), size);
}

// 1023 x 768 and 1024 x 767 each miss one limit by a single pixel, so width and height are both
// shown to be checked, and checked exactly. The tests above load 1024 x 768 without trouble.
INSTANTIATE_TEST_SUITE_P(
    Files, UnusablePictures,
    testing::Values(
        UnusableCase{"SmallBackground", true, 400, 300, "small.bmp",
                     "small.bmp: Picture too small for a background (400 x 300 pixels; at least 1024 x 768)"},
        UnusableCase{"NarrowBackground", true, 1023, 768, "narrow.png",
                     "narrow.png: Picture too small for a background (1023 x 768 pixels; at least 1024 x 768)"},
        UnusableCase{"ShortBackground", true, 1024, 767, "short.bmp",
                     "short.bmp: Picture too small for a background (1024 x 767 pixels; at least 1024 x 768)"},
        UnusableCase{"EmptyBackground", true, 0, 0, "empty.bmp",
                     "empty.bmp: Picture too small for a background (0 x 0 pixels; at least 1024 x 768)"},
        UnusableCase{"EmptyTexture", false, 0, 0, "empty.png",
                     "empty.png: Picture too small for a texture (0 x 0 pixels; at least 1 x 1)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The menu's action also asks the dialog for its file, so the replaced choice serves here as it
// does for the buttons.
TEST_F(Loaders, ContextMenuLoadRunsTheSameLoader) {
    LoadSmallPictures();
    const Picture texture = Uniform(1100, 60, {0, 0, 90});
    const Picture background = Uniform(1024, 768, {90, 0, 0});
    ChooseInDialog(WriteFile("menu-texture.bmp", texture));
    FormOfTexture->LoadAction->trigger();
    EXPECT_TRUE(FormOfTexture->Image1->Bitmap() == texture);
    ChooseInDialog(WriteFile("menu-background.bmp", background));
    FormOfBackGround->LoadAction->trigger();
    EXPECT_TRUE(FormOfBackGround->Image1->Bitmap() == background);
    EXPECT_EQ(FormOfBackGround->LoadAction->text(), "Load…");
}

TEST_F(Loaders, ADroppedFileIsLoadedIntoThatWindow) {
    LoadSmallPictures();
    const Picture texture = Uniform(1300, 80, {5, 6, 7});
    DropFile(FormOfTexture, WriteFile("dropped.bmp", texture));
    EXPECT_TRUE(FormOfTexture->Image1->Bitmap() == texture);
    EXPECT_EQ(FormOfTexture->Image1->size(), QSize(1300, 80));
    // The other window must still hold the background it had before the drop.
    EXPECT_TRUE(FormOfBackGround->Image1->Bitmap() == Uniform(1024, 768, {10, 20, 30}));
}

TEST_F(Loaders, ADroppedBadFileIsReportedAndTheWindowKeepsItsPicture) {
    LoadSmallPictures();
    const Picture background = FormOfBackGround->Image1->Bitmap();
    // Nothing is written under this name, so the drop hands over a path that cannot be opened.
    const QString missing = folder.filePath("gone.bmp");
    DropFile(FormOfBackGround, missing);
    EXPECT_EQ(boxes, QStringList{ErrorText(LoaderMessage(missing))});
    EXPECT_TRUE(FormOfBackGround->Image1->Bitmap() == background);
}

}  // namespace
}  // namespace terrella
