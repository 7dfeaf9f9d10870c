// The lesson window: a lesson's steps open their scenes and draw them as "Start" does, the
// question's answer opens on a click, a bad lesson changes nothing, the shipped lessons are
// offered by title.
#include "panel/lessons.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>

#include "lessons/builtin_lessons.h"
#include "panel/control_panel.h"
#include "panel/live_view.h"
#include "panel/scenes.h"
#include "render/render_view.h"
#include "testsupport/desktop_fixture.h"
#include "windows/background_window.h"
#include "windows/compare_view.h"
#include "windows/inspector.h"
#include "windows/texture_window.h"
#include "windows/view_window.h"

namespace terrella {
namespace {

// Covers both ways to give a scene: the first step, with title, question and answer, holds its
// scene inline; the second, with none of these, names a file that SetUp writes. The tests below
// check these words and numbers literally, so a change here needs one there.
const char* const kLesson = R"(# Two views

From the north, then from the south.

## North

The globe from 30° north.

```terrella
{"terrella-scene": 1, "parameters": {"beta-view": "30", "x1": "-3"}, "shows": {"overlays": true}}
```

Question: Where is the pole?

Answer: At the *top*.

---

From the south, with the coverage.

Scene: south.terrella
)";

// Gives each test two loaded pictures, the lesson above in a file, and a lesson window on the real
// view with no lesson open yet.
class Lessons : public DesktopTest {
protected:
    // The base runs first, because the lines after it use the global windows.
    void SetUp() override {
        DesktopTest::SetUp();
        const QString texture = WriteFile("EarthMap.bmp", Uniform(200, 100, {0, 200, 0}));
        const QString background = WriteFile("Conus.bmp", Uniform(1024, 768, {10, 20, 30}));
        FormOfTexture->LoadPictureFile(texture);
        FormOfBackGround->LoadPictureFile(background);
        // These two files are what a scene without pictures of its own falls back to: going back
        // from the red southern step brings the green map again.
        scenes = new TScenes(*Control_Panel, *Draw3D, texture, background);
        window = new TLessonWindow(*scenes, *Draw3D, TERRELLA_LESSONS_DIR "/");
        Scene south;
        south.parameters.BetaView = "-40";
        south.coverage = true;
        // A bare name, to be found beside the scene file and not in the working directory.
        south.texture = "red.bmp";
        WriteFile("red.bmp", Uniform(100, 50, {200, 0, 0}));
        WriteText("south.terrella", QByteArray::fromStdString(WriteScene(south)));
        lessonFile = WriteText("two.md", kLesson);
    }
    // The window goes before the base's teardown, because it holds a reference to the scenes and
    // is a child of the view.
    void TearDown() override {
        delete window;
        DesktopTest::TearDown();
    }

    // Writes the bytes unchanged, replacing a file of the same name, and returns its full path.
    // The file is closed as the function ends, so the text is on disk before a test reads it.
    QString WriteText(const QString& name, const QByteArray& text) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    }

    // The view must be what "Start" draws from the fields and the pictures loaded now.
    void ExpectDrawnAsStartDraws() {
        TDraw3D expected;
        // The same size as the background picture written in SetUp.
        expected.InitPicture(1024, 768);
        RenderHost host;
        RenderCounts counts;
        RenderView(expected, Control_Panel->ParameterFields(),
                   PicturesOf(FormOfTexture->Image1->Bitmap(), FormOfBackGround->Image1->Bitmap()), host, counts);
        EXPECT_TRUE(Draw3D->View.ViewPicture == expected.ViewPicture);
    }

    TScenes* scenes = nullptr;
    TLessonWindow* window = nullptr;
    QString lessonFile;
};

// Walks from step 1 to step 2 and back, comparing the view with a fresh render at each stop. Open
// is called directly, so its failure would reach the test as an exception; the clicks run through
// RunHandler, whose errors appear in boxes.
TEST_F(Lessons, EachStepOpensItsSceneAndDrawsAsStartDoes) {
    window->Open(lessonFile);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(' ').toStdString();
    EXPECT_EQ(window->StepLabel->text(), "Step 1 of 2: North");
    EXPECT_TRUE(window->Text->toPlainText().contains("From the north")) << window->Text->toPlainText().toStdString();
    EXPECT_TRUE(window->Text->toPlainText().contains("30° north"));  // the text's UTF-8 read as such
    EXPECT_EQ(Control_Panel->EditBetaView->text(), "30");
    EXPECT_EQ(Control_Panel->EditX1->text(), "-3");
    EXPECT_TRUE(Draw3D->Inspector->OverlaysAction->isChecked());
    EXPECT_FALSE(window->PreviousButton->isEnabled());
    ExpectDrawnAsStartDraws();

    window->NextButton->click();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(' ').toStdString();
    EXPECT_EQ(window->StepLabel->text(), "Step 2 of 2");
    // The introduction belongs to the first step alone.
    EXPECT_FALSE(window->Text->toPlainText().contains("From the north"));
    EXPECT_EQ(Control_Panel->EditBetaView->text(), "-40");
    EXPECT_EQ(Control_Panel->EditX1->text(), "-4.5");  // the scene's default, not the step before's
    EXPECT_TRUE(Draw3D->Inspector->CoverageAction->isChecked());
    EXPECT_FALSE(Draw3D->Inspector->OverlaysAction->isChecked());
    EXPECT_TRUE(FormOfTexture->Image1->Bitmap() == Uniform(100, 50, {200, 0, 0}));  // beside the scene file
    EXPECT_FALSE(window->NextButton->isEnabled());
    ExpectDrawnAsStartDraws();

    // Going back must restore the whole scene, including the picture that step 1 does not name
    // itself.
    window->PreviousButton->click();
    EXPECT_EQ(Control_Panel->EditBetaView->text(), "30");
    EXPECT_TRUE(FormOfTexture->Image1->Bitmap() == Uniform(200, 100, {0, 200, 0}));
    ExpectDrawnAsStartDraws();
}

// Drags the globe 40 pixels to the right after each step and expects the angle field to follow,
// which shows that a lesson does not lock the view.
TEST_F(Lessons, BetweenStepsTheHandTurnsTheGlobe) {
    window->show();
    window->Open(lessonFile);
    for (int step = 0; step < 2; ++step) {
        // For step 0 this draws nothing, as Open has just shown it; for step 1 it draws the
        // southern scene.
        window->ShowStep(step);
        // Read after ShowStep, so that a change made by the scene itself does not count as the
        // hand's.
        const QString before = Control_Panel->EditAlfaView->text();
        const auto send = [](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
            // Qt reports a move with no button of its own and the held ones in `buttons`; a
            // release names the left button but no longer holds it.
            QMouseEvent event(type, at, Draw3D->Image->mapToGlobal(at),
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(Draw3D->Image, &event);
        };
        send(QEvent::MouseButtonPress, {500, 400}, Qt::LeftButton);
        send(QEvent::MouseMove, {540, 400}, Qt::LeftButton);
        // Lets the pending drawing finish, but gives up after 100 rounds so that a stuck one
        // cannot hang the test.
        for (int i = 0; i < 100 && Control_Panel->LiveView->Pending(); ++i) QCoreApplication::processEvents();
        send(QEvent::MouseButtonRelease, {540, 400}, Qt::NoButton);
        QCoreApplication::processEvents();
        EXPECT_NE(Control_Panel->EditAlfaView->text(), before) << "step " << step + 1;
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(' ').toStdString();
    }
}

TEST_F(Lessons, TheAnswerOpensOnAClickAndClosesOnTheNextStep) {
    // isVisible is false for the children of a window not shown, so the checks below need this.
    window->show();
    window->Open(lessonFile);
    EXPECT_TRUE(window->Question->isVisible());
    EXPECT_EQ(window->Question->text().toStdString(), "<p>Where is the pole?</p>\n");
    EXPECT_FALSE(window->Answer->isVisible());
    window->AnswerButton->click();
    EXPECT_TRUE(window->Answer->isVisible());
    EXPECT_EQ(window->Answer->text().toStdString(), "<p>At the <em>top</em>.</p>\n");
    window->NextButton->click();
    EXPECT_FALSE(window->Question->isVisible());
    EXPECT_FALSE(window->Answer->isVisible());
    // The answer was opened on this step before; coming back must find it closed, with its button
    // offered again.
    window->PreviousButton->click();
    EXPECT_FALSE(window->Answer->isVisible());
    EXPECT_TRUE(window->AnswerButton->isVisible());
}

// One refused lesson: `name` becomes the test's suffix, `text` the file's content, and
// `messagePart` must occur in the message shown.
struct BadLessonFile {
    const char* name;
    QByteArray text;
    const char* messagePart;
};

class BadLessonsOnTheDesktop : public Lessons, public testing::WithParamInterface<BadLessonFile> {};

// Starts from the second step, so that a failed open which fell back to the first step would be
// noticed.
TEST_P(BadLessonsOnTheDesktop, AreRefusedByNameAndChangeNothing) {
    window->Open(lessonFile);
    window->NextButton->click();
    const ParameterTexts texts = Control_Panel->ParameterFields();
    const Picture view = Draw3D->View.ViewPicture;
    const QString label = window->StepLabel->text();

    // Stands in for the dialog and writes the bad file at the moment it is asked, so the click
    // takes the same path as a user's.
    window->ChooseLessonFile = [&](const QString&) { return WriteText("bad.md", GetParam().text); };
    window->OpenFileButton->click();
    // Exactly one message, and an ASSERT because front() below needs an entry.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().contains(GetParam().messagePart)) << boxes.front().toStdString();
    EXPECT_EQ(Control_Panel->ParameterFields(), texts);
    EXPECT_TRUE(Draw3D->View.ViewPicture == view);
    EXPECT_EQ(window->StepLabel->text(), label);
    EXPECT_EQ(window->FileName(), lessonFile);
    EXPECT_EQ(window->StepIndex(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Lesson, BadLessonsOnTheDesktop,
    testing::Values(BadLessonFile{"NoScene", "# T\n\n## One\n\nNothing.\n",
                                  "bad.md\" cannot be read: line 3: step 1 names no scene"},
                    BadLessonFile{"SceneFileMissing", "# T\n\n## One\n\nScene: gone.terrella\n", "gone.terrella"},
                    BadLessonFile{"SceneFileBad", "# T\n\n## One\n\nScene: two.md.terrella\n", "two.md.terrella"},
                    BadLessonFile{
                        "PictureMissing",
                        "# T\n\n## One\n\n```terrella\n{\"terrella-scene\": 1, \"texture\": \"gone.bmp\"}\n```\n",
                        "gone.bmp"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lessons, TheShippedLessonsAreOfferedByTitleAndOpenAtTheirFirstStep) {
    // An ASSERT, because the lines below use entry 1.
    ASSERT_EQ(window->Choice->count(), static_cast<int>(std::size(kBuiltinLessons)));
    EXPECT_EQ(window->Choice->itemText(1), "Holes and piles");
    window->Choice->setCurrentIndex(1);
    // setCurrentIndex does not send activated, so the signal is sent by hand to act as the user's
    // choice.
    emit window->Choice->activated(1);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(' ').toStdString();
    EXPECT_EQ(window->Current().title, "Holes and piles");
    EXPECT_TRUE(Draw3D->Inspector->CoverageAction->isChecked());
    window->ShowStep(2);
    EXPECT_EQ(Control_Panel->EditX1->text(), "-0.5");
    EXPECT_TRUE(window->Text->toPlainText().contains("575,544"));
    // The next step compares the two mappings, divided in the middle.
    window->NextButton->click();
    // 512 is half of the view's width of 1024.
    EXPECT_EQ(Draw3D->Compare->State(), (CompareState{CompareMode::Divided, 512, TextureFilter::Nearest}));
}

TEST_F(Lessons, LessonsInTheViewsMenuOpensTheWindowOnTheFirstLesson) {
    EXPECT_TRUE(Draw3D->ContextMenu->actions().contains(window->OpenAction));
    window->OpenAction->trigger();
    EXPECT_TRUE(window->isVisible());
    // Equal titles also show that the list's entry came from the lesson file: had the reading
    // failed, no lesson would be open and Current's title would be empty.
    EXPECT_EQ(window->Current().title, window->Choice->itemText(0).toStdString());
    EXPECT_EQ(window->StepIndex(), 0);
}

}  // namespace
}  // namespace terrella
