// Presentation mode: the view on a whole screen at a whole scale, the panel at the corner,
// large text, and everything back in its place afterwards.
#include "windows/presentation.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include "panel/control_panel.h"
#include "panel/live_view.h"
#include "testsupport/desktop_fixture.h"
#include "windows/background_window.h"
#include "windows/compare_view.h"
#include "windows/inspector.h"
#include "windows/overlay_layer.h"
#include "windows/texture_window.h"
#include "windows/view_window.h"

namespace terrella {
namespace {

struct ScaleCase {
    const char* name;
    int screenWidth, screenHeight;
    int scale;
};

class WholeScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(WholeScale, IsTheLargestWholeNumberThatFits) {
    const ScaleCase& c = GetParam();
    EXPECT_EQ(TPresentation::WholeScale({c.screenWidth, c.screenHeight}, {1024, 768}), c.scale);
}

INSTANTIATE_TEST_SUITE_P(Presentation, WholeScale,
                         testing::Values(ScaleCase{"Laptop1366x768", 1366, 768, 1}, ScaleCase{"FullHd", 1920, 1080, 1},
                                         ScaleCase{"JustTwice", 2048, 1536, 2},
                                         ScaleCase{"OnePixelShort", 2048, 1535, 1},
                                         ScaleCase{"Uhd3840x2160", 3840, 2160, 2}, ScaleCase{"Thrice", 3100, 2400, 3},
                                         ScaleCase{"SmallerThanThePicture", 800, 600, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

void SendMouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, at, Draw3D->Image->mapToGlobal(at), button, buttons, modifiers);
    QCoreApplication::sendEvent(Draw3D->Image, &event);
}

class Presenting : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        LoadSmallPictures();
        Control_Panel->Start_Button->click();
        viewPlace = Draw3D->geometry();
        panelPlace = Control_Panel->geometry();
    }
    void TearDown() override {
        presentation().Leave();
        DesktopTest::TearDown();
    }

    TPresentation& presentation() { return *Draw3D->Presentation; }
    // Into presentation mode on a window of `size` (the test's screen is smaller than a
    // projector's), and the layout that size gives.
    void EnterAt(QSize size) {
        presentation().Action->trigger();
        fullScreen = Draw3D->isFullScreen();
        fullScreenSize = Draw3D->size();
        Draw3D->resize(size);
        QCoreApplication::processEvents();
    }
    void Settle() {
        for (int i = 0; i < 100 && Control_Panel->LiveView->Pending(); ++i) QCoreApplication::processEvents();
    }
    // Where the picture's pixel (x, y) starts on the window at scale 2 in a 2100 x 1600 window.
    static QPoint Shown(int x, int y) { return {26 + 2 * x, 32 + 2 * y}; }

    QRect viewPlace, panelPlace;
    bool fullScreen = false;  // when presentation mode was entered
    QSize fullScreenSize;
};

// Each picture pixel a 2 x 2 block of its own colour, centred, the rest black; Escape brings
// the window, the frame and the picture at 1:1 back.
TEST_F(Presenting, ShowsThePictureAtAWholeScaleOnBlackAndEscapeRestoresTheWindows) {
    Draw3D->View.PutPixel({0, 0}, 255, 0, 0);
    Draw3D->View.PutPixel({1, 0}, 0, 255, 0);
    Draw3D->View.PutPixel({1023, 767}, 0, 0, 255);
    EnterAt({2100, 1600});
    EXPECT_TRUE(fullScreen);
    EXPECT_EQ(fullScreenSize, Draw3D->screen()->geometry().size());
    EXPECT_EQ(presentation().Scale(), 2);
    EXPECT_FALSE(Control_Panel->isVisible());
    const QImage shown = Draw3D->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(2100, 1600));
    for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
        EXPECT_EQ(shown.pixelColor(Shown(0, 0) + d), QColor(255, 0, 0));
        EXPECT_EQ(shown.pixelColor(Shown(1, 0) + d), QColor(0, 255, 0));
        EXPECT_EQ(shown.pixelColor(Shown(1023, 767) + d), QColor(0, 0, 255));
    }
    for (const QPoint black : {QPoint(0, 0), Shown(0, 0) - QPoint(1, 0), Shown(0, 0) - QPoint(0, 1), Shown(1024, 767),
                               Shown(1023, 768), QPoint(2099, 1599)})
        EXPECT_EQ(shown.pixelColor(black), QColor(Qt::black)) << black.x() << "," << black.y();

    Draw3D->activateWindow();
    QTest::keyClick(Draw3D, Qt::Key_Escape);
    EXPECT_FALSE(presentation().Active());
    EXPECT_FALSE(presentation().Action->isChecked());
    EXPECT_FALSE(Draw3D->isFullScreen());
    EXPECT_EQ(Draw3D->geometry(), viewPlace);
    EXPECT_TRUE(Control_Panel->isVisible());
    EXPECT_EQ(Control_Panel->geometry(), panelPlace);
    const QImage back = Draw3D->grab().toImage();
    EXPECT_EQ(back.pixelColor(1, 1), QColor(255, 0, 0));  // picture (0, 0) at window (1, 1) again
    EXPECT_EQ(back.pixelColor(2, 1), QColor(0, 255, 0));
}

TEST_F(Presenting, F11EntersAndLeaves) {
    Draw3D->activateWindow();
    QTest::keyClick(Draw3D, Qt::Key_F11);
    EXPECT_TRUE(presentation().Active());
    EXPECT_TRUE(Draw3D->isFullScreen());
    QTest::keyClick(Draw3D, Qt::Key_F11);
    EXPECT_FALSE(presentation().Active());
    EXPECT_EQ(Draw3D->geometry(), viewPlace);
}

// A click and a drag on the enlarged picture name the picture's own pixels: the probe lands on
// the pixel under the pointer, and a drag turns the globe as the same drag at 1:1 does.
TEST_F(Presenting, ProbesAndDragsMapToThePicturesOwnPixels) {
    const ParameterTexts start = Control_Panel->ParameterFields();
    SendMouse(QEvent::MouseButtonPress, {300, 200}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(QEvent::MouseMove, {340, 190}, Qt::NoButton, Qt::LeftButton);
    Settle();
    SendMouse(QEvent::MouseButtonRelease, {340, 190}, Qt::LeftButton, Qt::NoButton);
    Settle();
    const ParameterTexts atOneToOne = Control_Panel->ParameterFields();
    const Picture pictureAtOneToOne = Draw3D->View.ViewPicture;
    ASSERT_FALSE(atOneToOne == start);
    Control_Panel->SetParameterFields(start);
    Control_Panel->Start_Button->click();

    EnterAt({2100, 1600});
    ASSERT_EQ(presentation().Scale(), 2);
    const QPoint pressed = Shown(300, 200) - Draw3D->Image->pos(), moved = Shown(340, 190) - Draw3D->Image->pos();
    SendMouse(QEvent::MouseButtonPress, pressed, Qt::LeftButton, Qt::LeftButton);
    SendMouse(QEvent::MouseMove, moved, Qt::NoButton, Qt::LeftButton);
    Settle();
    SendMouse(QEvent::MouseButtonRelease, moved, Qt::LeftButton, Qt::NoButton);
    Settle();
    EXPECT_TRUE(Control_Panel->ParameterFields() == atOneToOne);
    EXPECT_TRUE(Draw3D->View.ViewPicture == pictureAtOneToOne);

    // Both device pixels of a block, and the block's last one, probe the same picture pixel.
    for (const QPoint d : {QPoint(0, 0), QPoint(1, 1)}) {
        SendMouse(QEvent::MouseButtonPress, Shown(658, 402) - Draw3D->Image->pos() + d, Qt::LeftButton, Qt::LeftButton,
                  Qt::ControlModifier);
        const auto probed = Draw3D->Inspector->ProbedPixel();
        ASSERT_TRUE(probed.has_value());
        EXPECT_EQ(probed->X, 658);
        EXPECT_EQ(probed->Y, 402);
    }
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(' ').toStdString();
}

// Compare is enlarged with the picture: each side's pixel a block of its own colour, the
// divider's grab area over the divider's column, and a drag on it moves the divider by
// picture pixels.
TEST_F(Presenting, CompareIsEnlargedWithThePicture) {
    TCompareView& compare = *Draw3D->Compare;
    compare.SetState({CompareMode::Divided, 512, TextureFilter::Nearest});
    EnterAt({2100, 1600});
    ASSERT_EQ(presentation().Scale(), 2);
    const Picture& forward = Draw3D->View.ViewPicture;
    const Picture* inverse = compare.InversePicture();
    ASSERT_NE(inverse, nullptr);
    const QImage shown = Draw3D->grab().toImage();
    const auto colourOf = [](const Picture& picture, int x, int y) {
        const std::uint8_t* p = picture.ScanLine(y) + 3 * x;
        return QColor(p[2], p[1], p[0]);
    };
    int differing = 0;
    for (int y = 300; y < 480; y += 9)
        for (const int x : {400, 450, 500, 530, 560, 600}) {
            const Picture& side = x < 512 ? forward : *inverse;
            for (const QPoint d : {QPoint(0, 0), QPoint(1, 1)})
                ASSERT_EQ(shown.pixelColor(Shown(x, y) + d), colourOf(side, x, y)) << x << ", " << y;
            differing += colourOf(forward, x, y) != colourOf(*inverse, x, y);
        }
    EXPECT_GT(differing, 0);  // else the test could not tell the sides apart
    EXPECT_EQ(compare.Handle->geometry().center().x(), 2 * 512);

    QWidget* handle = compare.Handle;
    const QPointF grab(TCompareView::kGrabHalfWidth, 300);
    for (const auto& [type, at, button, buttons] :
         {std::tuple{QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::MouseButtons(Qt::LeftButton)},
          std::tuple{QEvent::MouseMove, grab + QPointF(-200, 0), Qt::NoButton, Qt::MouseButtons(Qt::LeftButton)},
          std::tuple{QEvent::MouseButtonRelease, grab + QPointF(-200, 0), Qt::LeftButton, Qt::MouseButtons()}}) {
        QMouseEvent event(type, at, handle->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &event);
    }
    EXPECT_EQ(compare.Divider(), 412);
    EXPECT_EQ(handle->geometry().center().x(), 2 * 412);
    presentation().Leave();
    EXPECT_EQ(handle->geometry().center().x(), 412);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(' ').toStdString();
}

// The panel stays away until the pointer reaches the screen's top-left corner, shows there,
// and goes again when the pointer leaves it.
TEST_F(Presenting, ThePanelShowsOnlyAtTheTopLeftCorner) {
    EnterAt({2100, 1600});
    const QPoint corner = Draw3D->screen()->geometry().topLeft();
    QCursor::setPos(corner + QPoint(900, 700));
    presentation().FollowPointer();
    EXPECT_FALSE(Control_Panel->isVisible());
    QCursor::setPos(corner + QPoint(2, 2));
    presentation().FollowPointer();
    ASSERT_TRUE(Control_Panel->isVisible());
    EXPECT_EQ(Control_Panel->frameGeometry().topLeft(), corner);
    QCursor::setPos(Control_Panel->frameGeometry().center());
    presentation().FollowPointer();
    EXPECT_TRUE(Control_Panel->isVisible());
    QCursor::setPos(corner + QPoint(1500, 1100));
    presentation().FollowPointer();
    EXPECT_FALSE(Control_Panel->isVisible());
}

// The inspector's text, the legend and the labels are at least 18 pixels high on screen
// while presenting, and as before afterwards.
TEST_F(Presenting, TextIsLargeWhilePresenting) {
    Draw3D->Inspector->OverlaysAction->setChecked(true);
    Draw3D->grab();
    const std::vector<QRect> ordinary = Draw3D->Inspector->Layer->LabelPlates();
    ASSERT_EQ(ordinary.size(), 4u);
    const QFont inspectorFont = Draw3D->Inspector->Window->font();
    for (const QSize size : {QSize(1600, 1200), QSize(2100, 1600)}) {
        EnterAt(size);
        SCOPED_TRACE(presentation().Scale());
        Draw3D->grab();
        const std::vector<QRect>& plates = Draw3D->Inspector->Layer->LabelPlates();
        ASSERT_EQ(plates.size(), 4u);
        for (const QRect& plate : plates) {
            // A plate is the text's height and two pixels, in the picture's pixels.
            EXPECT_GE((plate.height() - 2) * presentation().Scale(), 18);
            EXPECT_TRUE(Draw3D->View.ViewPicture.Width() >= plate.right());
        }
        EXPECT_GE(QFontInfo(Draw3D->Inspector->Window->font()).pixelSize(), 18);
        presentation().Leave();
    }
    EXPECT_EQ(Draw3D->Inspector->Window->font(), inspectorFont);
    Draw3D->grab();
    const std::vector<QRect>& after = Draw3D->Inspector->Layer->LabelPlates();
    ASSERT_EQ(after.size(), 4u);
    for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].height(), ordinary[i].height());
}

}  // namespace
}  // namespace terrella
