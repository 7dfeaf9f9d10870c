// Scenes on the desktop: saved and opened again to the same texts and the same picture, bad
// scenes refused with nothing changed, a dropped scene, the defaults.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include <nlohmann/json.hpp>

#include "numeric/error.h"
#include "panel/control_panel.h"
#include "panel/scenes.h"
#include "testsupport/desktop_fixture.h"
#include "windows/application.h"
#include "windows/background_window.h"
#include "windows/compare_view.h"
#include "windows/inspector.h"
#include "windows/texture_window.h"
#include "windows/view_window.h"

namespace terrella {
namespace {

// Puts TScenes over the fixture's windows, with two files written for each test as the shipped
// pictures. Drops go through the event filter and RunHandler, so their errors land in `boxes`; a
// direct Open or Save throws into the test instead.
class Scenes : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // The "shipped" pictures of this test: a green texture and a dark background.
        shippedTexture = WriteFile("EarthMap.bmp", Uniform(200, 100, {0, 200, 0}));
        // As large as the view: a smaller background is refused at load.
        shippedBackground = WriteFile("Conus.bmp", Uniform(1024, 768, {10, 20, 30}));
        // Loaded from the same paths TScenes is given, so NameOf finds them shipped and a saved
        // scene leaves them out.
        FormOfTexture->LoadPictureFile(shippedTexture);
        FormOfBackGround->LoadPictureFile(shippedBackground);
        // Not deleted by the fixture: the view owns it.
        scenes = new TScenes(*Control_Panel, *Draw3D, shippedTexture, shippedBackground);
    }

    // Writes the bytes as they are, so a test can make files no scene writer would. The file is
    // closed once this has returned, ready to be read.
    QString WriteText(const QString& name, const QByteArray& text) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    }

    // A file dropped on `window`, the panel unless named.
    void Drop(const QString& fileName, QWidget* window = nullptr) {
        DropFile(window ? window : Control_Panel, fileName);
    }

    QString shippedTexture, shippedBackground;
    TScenes* scenes = nullptr;
};

// Save, reset, open: the reset in between clears what was set, so a match afterwards has to come
// from the file.
TEST_F(Scenes, ASavedSceneOpensToTheSameTextsPicturesAndView) {
    FormOfTexture->LoadPictureFile(WriteFile("own texture.png", Uniform(300, 150, {180, 40, 20})));
    Control_Panel->EditAlfaView->setText("30");
    Control_Panel->EditBetaView->setText("-20");
    Control_Panel->EditX1->setText("-3.5");
    Control_Panel->SetY2();
    Control_Panel->Plocha();
    Draw3D->Inspector->OverlaysAction->setChecked(true);
    const CompareState compared{CompareMode::Difference, 300, TextureFilter::Bilinear};
    Draw3D->Compare->SetState(compared);
    const ParameterTexts texts = Control_Panel->ParameterFields();
    const QString y2 = Control_Panel->EditY2->text();
    // A copy, since the next drawing overwrites the view's picture.
    const Picture view = Draw3D->View.ViewPicture;

    const QString sceneFile = folder.filePath("lecture.terrella");
    scenes->Save(sceneFile);
    QFile saved(sceneFile);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const auto json = nlohmann::json::parse(saved.readAll().toStdString());
    EXPECT_EQ(json["texture"], "own texture.png");  // beside the scene
    EXPECT_FALSE(json.contains("background"));      // the shipped one
    EXPECT_EQ(json["shows"]["compare"], "difference");

    scenes->Reset();
    EXPECT_EQ(Control_Panel->ParameterFields(), ParameterTexts{});
    EXPECT_EQ(Draw3D->Compare->State(), CompareState{});
    EXPECT_TRUE(FormOfTexture->Image1->Bitmap() == Uniform(200, 100, {0, 200, 0}));
    // Without this difference the last comparison would pass even if Open drew nothing.
    EXPECT_FALSE(Draw3D->View.ViewPicture == view);

    scenes->Open(sceneFile);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(' ').toStdString();
    EXPECT_EQ(Control_Panel->ParameterFields(), texts);
    EXPECT_EQ(Control_Panel->EditY2->text(), y2);
    EXPECT_TRUE(Draw3D->Inspector->OverlaysAction->isChecked());
    EXPECT_EQ(Draw3D->Compare->State(), compared);
    EXPECT_TRUE(Draw3D->View.ViewPicture == view);
}

TEST_F(Scenes, AProbedPixelIsKeptAndProbedAgain) {
    Control_Panel->Plocha();
    Draw3D->Inspector->ProbePixel({512, 384});
    const QString sceneFile = folder.filePath("probe.terrella");
    scenes->Save(sceneFile);
    scenes->Reset();
    // Another pixel is probed before opening, so (512, 384) can come only from the file.
    Draw3D->Inspector->ProbePixel({3, 4});
    scenes->Open(sceneFile);
    ASSERT_TRUE(Draw3D->Inspector->ProbedPixel());
    EXPECT_EQ(*Draw3D->Inspector->ProbedPixel(), (ScreenPoint{512, 384}));
}

struct BadSceneFile {
    const char* name;
    QByteArray text;
    const char* messagePart;  // what the message says besides the file's name
};

class BadScenesOnTheDesktop : public Scenes, public testing::WithParamInterface<BadSceneFile> {};

// Fields, drawn picture and texture are recorded, then compared after the drop. The 40 is drawn
// first so that the recorded picture belongs to the recorded texts.
TEST_P(BadScenesOnTheDesktop, AreRefusedByNameAndChangeNothing) {
    Control_Panel->EditAlfaView->setText("40");
    Control_Panel->Plocha();
    const ParameterTexts texts = Control_Panel->ParameterFields();
    const Picture view = Draw3D->View.ViewPicture;
    const Picture texture = FormOfTexture->Image1->Bitmap();
    const QString sceneFile = WriteText("bad.terrella", GetParam().text);

    Drop(sceneFile);
    // Stops the test unless there is exactly one box, because front() below needs one.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().contains(GetParam().messagePart)) << boxes.front().toStdString();
    // The string compares characters, where two const char* would compare addresses. This case's
    // message is about the picture file and need not name the scene.
    if (GetParam().name != std::string("MissingPicture")) {
        EXPECT_TRUE(boxes.front().contains("bad.terrella")) << boxes.front().toStdString();
    }
    EXPECT_EQ(Control_Panel->ParameterFields(), texts);
    EXPECT_TRUE(Draw3D->View.ViewPicture == view);
    EXPECT_TRUE(FormOfTexture->Image1->Bitmap() == texture);
}

// In NotJson the second line is a space and then "oops", so the reader stops at column 2. TooLarge
// passes the limit by 10 bytes, of which SceneText reads only one, and the size is still noticed.
// MissingPicture also carries alfa-view 5 while the field holds 40, so writing the fields before
// trying the pictures would show.
INSTANTIATE_TEST_SUITE_P(
    Scene, BadScenesOnTheDesktop,
    testing::Values(BadSceneFile{"NotJson", "{\"terrella-scene\": 1,\n oops}", "line 2, column 2"},
                    BadSceneFile{"WrongType", R"({"terrella-scene": 1, "parameters": {"d": 5, "distance": 5}})",
                                 "\"parameters.distance\" must be a text"},
                    BadSceneFile{"LaterVersion", R"({"terrella-scene": 7})", "version 7"},
                    BadSceneFile{"TooLarge", QByteArray(kSceneMaxBytes + 10, '\n'), "larger than 1 MiB"},
                    BadSceneFile{"MissingPicture",
                                 R"({"terrella-scene": 1, "parameters": {"alfa-view": "5"}, "texture": "gone.bmp"})",
                                 "gone.bmp"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scenes, ASceneDroppedOnThePanelOrTheViewOpensAndDraws) {
    // All defaults but one field; it names no pictures, so the shipped ones are shown.
    Scene scene;
    scene.parameters.BetaView = "-35";
    const QString sceneFile = WriteText("south.terrella", QByteArray::fromStdString(WriteScene(scene)));
    for (QWidget* window : {static_cast<QWidget*>(Control_Panel), static_cast<QWidget*>(Draw3D)}) {
        // Put back for each window, or the second drop would pass on what the first had written.
        Control_Panel->EditBetaView->setText("25");
        Drop(sceneFile, window);
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(' ').toStdString();
        EXPECT_EQ(Control_Panel->EditBetaView->text(), "-35");
        EXPECT_LT(Draw3D->View.Eye.z, 0);  // drawn from the south
    }
}

// Calls Open directly, as a .json name is not taken as a dropped scene. The keys beside
// "parameters" do not stop the reading, and the text inside it reaches its field.
TEST_F(Scenes, AStateFileOpensAsItsParameters) {
    const QString state = WriteText(
        "state.json", R"({"X1": -4.5, "Eye": [1, 2, 3], "parameters": {"alfa-light": "120"}, "error": null})");
    scenes->Open(state);
    EXPECT_EQ(Control_Panel->EditAlfaLight->text(), "120");
}

}  // namespace
}  // namespace terrella
