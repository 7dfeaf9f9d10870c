// Live exploration in the view window: drags, the wheel and the keys change the panel's
// fields, and the last frame is the picture "Start" draws from them.
#include "panel/live_view.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include "numeric/number_text.h"
#include "panel/control_panel.h"
#include "testsupport/desktop_fixture.h"
#include "testsupport/test_picture.h"
#include "view/gestures.h"
#include "windows/background_window.h"
#include "windows/texture_window.h"
#include "windows/view_window.h"

namespace terrella {
namespace {

void SendMouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, at, Draw3D->Image->mapToGlobal(at), button, buttons, modifiers);
    QCoreApplication::sendEvent(Draw3D->Image, &event);
}

class LiveView : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // Texels of many kinds, so that any change of view or light changes the picture;
        // wider than 1070, as the sweep expects.
        FormOfTexture->LoadPictureFile(WriteFile("texture.bmp", Filled(1200, 600, TexturePattern)));
        FormOfBackGround->LoadPictureFile(WriteFile("background.bmp", Uniform(1024, 768, {10, 20, 30})));
        Control_Panel->Start_Button->click();
        defaultView = Draw3D->View.ViewPicture;
    }

    TControl_Panel& panel() { return *Control_Panel; }
    TLiveView& live() { return *Control_Panel->LiveView; }

    // Lets the waiting events be handled and the frame they ask for, if any, be drawn.
    void Settle() {
        QCoreApplication::processEvents();
        for (int i = 0; i < 100 && live().Pending(); ++i) QCoreApplication::processEvents();
        ASSERT_FALSE(live().Pending());
    }

    // Press, one move per point, a frame after each, release at the last point.
    void Drag(std::initializer_list<QPointF> path, Qt::MouseButton button = Qt::LeftButton,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPointF* point = path.begin();
        SendMouse(QEvent::MouseButtonPress, *point, button, button, modifiers);
        for (++point; point != path.end(); ++point) {
            SendMouse(QEvent::MouseMove, *point, Qt::NoButton, button, modifiers);
            Settle();
        }
        SendMouse(QEvent::MouseButtonRelease, *(path.end() - 1), button, Qt::NoButton, modifiers);
        Settle();
    }

    // The picture on screen is the one "Start" draws from the fields as they read.
    void ExpectStartDrawsTheSame() {
        const Picture live = Draw3D->View.ViewPicture;
        EXPECT_FALSE(live == defaultView);
        panel().Start_Button->click();
        EXPECT_TRUE(Draw3D->View.ViewPicture == live);
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(' ').toStdString();
    }

    Picture defaultView;
};

// A degree is 2 · 146.29 · π/180 = 5.106 pixels of the panel's window on the equator.
TEST_F(LiveView, ADragTurnsTheViewAndStartDrawsTheSamePicture) {
    const int before = live().Frames();
    Drag({{500, 400}, {520, 390}, {540, 370}});
    EXPECT_EQ(panel().EditAlfaView->text(), "2.17");   // 10 - 40 px / 5.106
    EXPECT_EQ(panel().EditBetaView->text(), "19.12");  // 25 - 30 px / 5.106
    EXPECT_EQ(panel().EditAlfaLight->text(), "49");
    EXPECT_EQ(panel().EditX1->text(), "-4.5");
    EXPECT_EQ(live().Frames() - before, 2);
    EXPECT_FALSE(panel().Gauge1->isVisible());
    ExpectStartDrawsTheSame();
}

struct LightCase {
    const char* name;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
};

class LightDrag : public LiveView, public testing::WithParamInterface<LightCase> {};

TEST_P(LightDrag, MovesTheLightAndStartDrawsTheSamePicture) {
    Drag({{300, 300}, {325, 280}}, GetParam().button, GetParam().modifiers);
    EXPECT_EQ(panel().EditAlfaLight->text(), "53.9");   // 49 + 25 px / 5.106
    EXPECT_EQ(panel().EditBetaLight->text(), "16.92");  // 13 + 20 px / 5.106
    EXPECT_EQ(panel().EditAlfaView->text(), "10");
    ExpectStartDrawsTheSame();
}

INSTANTIATE_TEST_SUITE_P(Buttons, LightDrag,
                         testing::Values(LightCase{"ShiftLeft", Qt::LeftButton, Qt::ShiftModifier},
                                         LightCase{"Middle", Qt::MiddleButton, Qt::NoModifier}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LiveView, TheRightButtonAndCtrlClickTurnNothing) {
    const ParameterTexts before = panel().ParameterFields();
    Drag({{300, 300}, {400, 350}}, Qt::RightButton);
    Drag({{300, 300}, {400, 350}}, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(panel().ParameterFields(), before);
}

TEST_F(LiveView, TheWheelZoomsAboutThePointerAndY2FollowsItsRule) {
    const TDraw3D& view = Draw3D->View;
    const QPointF at(300, 200);
    const double pointX = (at.x() - view.OX) / view.SX, pointY = (view.OY - at.y()) / view.SY;
    const int column = view.ScreenX(pointX), row = view.ScreenY(pointY);
    QWheelEvent wheel(at, Draw3D->Image->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(Draw3D->Image, &wheel);
    Settle();
    EXPECT_NE(panel().EditX1->text(), "-4.5");
    EXPECT_LT(view.X2 - view.X1, 7 / 1.1);  // narrower by about 1.25
    EXPECT_LE(std::abs(view.ScreenX(pointX) - column), 1);
    EXPECT_LE(std::abs(view.ScreenY(pointY) - row), 1);
    EXPECT_EQ(view.Y2, DeriveY2(view.X1, view.X2, view.Y1, 1024, 768));
    EXPECT_EQ(panel().EditY2->text().toStdString(), NumberToText(view.Y2, 4, 2));
    ExpectStartDrawsTheSame();
}

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* alfaView;
    const char* betaView;
    const char* alfaLight;
    const char* betaLight;
    bool zoomed;
};

class KeyStep : public LiveView, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyStep, StepsTheFieldsAndStartDrawsTheSamePicture) {
    const KeyCase& c = GetParam();
    QTest::keyClick(Draw3D, c.key, c.modifiers);
    Settle();
    EXPECT_EQ(panel().EditAlfaView->text(), c.alfaView);
    EXPECT_EQ(panel().EditBetaView->text(), c.betaView);
    EXPECT_EQ(panel().EditAlfaLight->text(), c.alfaLight);
    EXPECT_EQ(panel().EditBetaLight->text(), c.betaLight);
    EXPECT_EQ(panel().EditX1->text() != "-4.5", c.zoomed);
    ExpectStartDrawsTheSame();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyStep,
    testing::Values(KeyCase{"Left", Qt::Key_Left, Qt::NoModifier, "15", "25", "49", "13", false},
                    KeyCase{"Down", Qt::Key_Down, Qt::NoModifier, "10", "30", "49", "13", false},
                    KeyCase{"ShiftRight", Qt::Key_Right, Qt::ShiftModifier, "10", "25", "54", "13", false},
                    KeyCase{"ShiftUp", Qt::Key_Up, Qt::ShiftModifier, "10", "25", "49", "18", false},
                    KeyCase{"Plus", Qt::Key_Plus, Qt::NoModifier, "10", "25", "49", "13", true},
                    KeyCase{"Minus", Qt::Key_Minus, Qt::NoModifier, "10", "25", "49", "13", true}),
    [](const auto& info) { return std::string(info.param.name); });

// 1000 moves arrive at once, as they do while a frame is drawn: one frame follows them all,
// and it shows the last.
TEST_F(LiveView, AFloodOfMovesGivesFewFramesEndingOnTheNewest) {
    const ParameterTexts atPress = panel().ParameterFields();
    const int before = live().Frames();
    SendMouse(QEvent::MouseButtonPress, {200, 200}, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 1000; ++i) {
        const QPointF at(200 + i * 0.3, 200 + i * 0.2);
        QCoreApplication::postEvent(Draw3D->Image,
                                    new QMouseEvent(QEvent::MouseMove, at, Draw3D->Image->mapToGlobal(at), Qt::NoButton,
                                                    Qt::LeftButton, Qt::NoModifier));
    }
    Settle();
    const int frames = live().Frames() - before;
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, 10);
    const ParameterTexts newest = TurnView(atPress, 300, 200, 1024, 768);
    EXPECT_EQ(panel().ParameterFields(), newest);
    SendMouse(QEvent::MouseButtonRelease, {500, 400}, Qt::LeftButton, Qt::NoButton);
    Settle();
    EXPECT_EQ(live().Frames() - before, frames);  // released where the last move was: nothing new
    ExpectStartDrawsTheSame();
}

// From 1 degree, a pixel at a time past the horizontal angle 0 (exactly 0 at 5.106 pixels,
// which the view set-up cannot take): no box, the fields go from 0.x to 359.x.
TEST_F(LiveView, ADragThroughHorizontalAngleZeroShowsNoBox) {
    panel().EditAlfaView->setText("1");
    const double ontoZero = 2 * Draw3D->View.SX * M_PI / 180;
    Drag({{400, 300}, {401, 300}, {403, 300}, {400 + ontoZero, 300}, {406, 300}, {410, 300}});
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(' ').toStdString();
    EXPECT_EQ(panel().EditAlfaView->text(), "359.04");  // 1 - 10 px / 5.106 + 360
    ExpectStartDrawsTheSame();
}

// A typed value keeps the default handler: "Start" shows its error as before.
TEST_F(LiveView, ATypedZeroAngleStillShowsItsBoxOnStart) {
    panel().EditAlfaView->setText("0");
    panel().Start_Button->click();
    EXPECT_EQ(boxes, QStringList{"Floating point division by zero."});
}

// An error that every frame of a drag would raise is shown once, when the hand lets go.
TEST_F(LiveView, AFrameErrorDuringADragIsShownOnceAtTheEnd) {
    panel().EditX2->setText("-4.5");  // equal world limits: every frame divides by zero
    Drag({{300, 300}, {310, 300}, {320, 300}, {330, 300}});
    EXPECT_EQ(boxes, QStringList{"Floating point division by zero."});
}

}  // namespace
}  // namespace terrella
