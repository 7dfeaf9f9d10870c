// Compare in the view window: the mode from the context menu, the view painted forward left
// of the divider and inverse right of it, the divider dragged by its grab area, the gestures
// and live frames with both sides following, the difference view, and the inspector's
// journey of a pixel of the inverse side.
#include "windows/compare_view.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>

#include "panel/control_panel.h"
#include "panel/live_view.h"
#include "render/inspection_text.h"
#include "render/render_view.h"
#include "testsupport/desktop_fixture.h"
#include "testsupport/test_picture.h"
#include "windows/background_window.h"
#include "windows/inspector.h"
#include "windows/texture_window.h"
#include "windows/view_window.h"

namespace terrella {
namespace {

void SendMouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

class Compare : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // About 1.5 pixels a texel at the panel's defaults: the forward pass leaves holes, so
        // the two mappings differ.
        texture_ = Filled(1200, 600, TexturePattern);
        background_ = Uniform(1024, 768, {10, 20, 30});
        FormOfTexture->LoadPictureFile(WriteFile("texture.bmp", texture_));
        FormOfBackGround->LoadPictureFile(WriteFile("background.bmp", background_));
        Control_Panel->Start_Button->click();
    }
    TCompareView& compare() { return *Draw3D->Compare; }

    // What the core draws for the fields as they read now.
    Picture Forward() {
        TDraw3D view;
        view.InitPicture(1024, 768);
        RenderHost quiet;
        RenderCounts counts;
        RenderView(view, Control_Panel->ParameterFields(), PicturesOf(texture_, background_), quiet, counts);
        return view.ViewPicture;
    }
    Picture Inverse(TextureFilter filter) {
        TDraw3D view;
        view.InitPicture(1024, 768);
        InverseView(view, Control_Panel->ParameterFields(), PicturesOf(texture_, background_), filter);
        return view.ViewPicture;
    }
    // The view as painted, its layers included.
    QImage Shown() {
        QCoreApplication::processEvents();
        return Draw3D->Image->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    static bool Same(const QImage& shown, const Picture& picture, int x, int y) {
        const Rgb p = GetPixel(picture, x, y);
        return shown.pixel(x, y) == qRgb(p.r, p.g, p.b);
    }
    // Every pixel in rows below the plates, and away from the divider's line, shows the
    // forward picture left of `divider` and `inverse` from it on; returns the pixels checked
    // where the two differ, on each side.
    std::pair<int, int> ExpectDivided(const QImage& shown, const Picture& forward, const Picture& inverse,
                                      int divider) {
        int left = 0, right = 0;
        for (int y = 40; y < 768; y += 3)
            for (int x = 0; x < 1024; ++x) {
                if (std::abs(x - divider) <= 2) continue;
                const Picture& side = x < divider ? forward : inverse;
                if (!Same(shown, side, x, y)) {
                    ADD_FAILURE() << "pixel " << x << ", " << y << " (divider " << divider << ")";
                    return {left, right};
                }
                const bool differ = !(GetPixel(forward, x, y) == GetPixel(inverse, x, y));
                (x < divider ? left : right) += differ;
            }
        return {left, right};
    }
    void Drag(QWidget* widget, std::initializer_list<QPointF> path) {
        const QPointF* point = path.begin();
        SendMouse(widget, QEvent::MouseButtonPress, *point, Qt::LeftButton, Qt::LeftButton);
        for (++point; point != path.end(); ++point) {
            SendMouse(widget, QEvent::MouseMove, *point, Qt::NoButton, Qt::LeftButton);
            QCoreApplication::processEvents();
            while (Control_Panel->LiveView->Pending()) QCoreApplication::processEvents();
        }
        SendMouse(widget, QEvent::MouseButtonRelease, *(path.end() - 1), Qt::LeftButton, Qt::NoButton);
        QCoreApplication::processEvents();
    }

    Picture texture_, background_;
};

TEST_F(Compare, TheMenuHoldsTheModeAndDifferenceTurnsCompareOn) {
    const QList<QAction*> menu = Draw3D->ContextMenu->actions();
    for (QAction* action : {compare().CompareAction, compare().DifferenceAction, compare().BilinearAction}) {
        EXPECT_TRUE(menu.contains(action)) << action->text().toStdString();
        EXPECT_TRUE(action->isCheckable());
    }
    EXPECT_EQ(compare().State().mode, CompareMode::Off);
    EXPECT_FALSE(compare().Layer->isVisibleTo(Draw3D->Image));
    compare().DifferenceAction->setChecked(true);
    EXPECT_TRUE(compare().CompareAction->isChecked());
    EXPECT_EQ(compare().State().mode, CompareMode::Difference);
    EXPECT_FALSE(compare().Handle->isVisibleTo(Draw3D->Image));
    compare().DifferenceAction->setChecked(false);
    EXPECT_EQ(compare().State().mode, CompareMode::Divided);
    EXPECT_TRUE(compare().Handle->isVisibleTo(Draw3D->Image));
    compare().DifferenceAction->setChecked(true);
    compare().CompareAction->setChecked(false);
    EXPECT_FALSE(compare().DifferenceAction->isChecked());
    EXPECT_EQ(compare().State().mode, CompareMode::Off);

    const CompareState state{CompareMode::Divided, 300, TextureFilter::Bilinear};
    compare().SetState(state);
    EXPECT_EQ(compare().State(), state);
    EXPECT_EQ(compare().Handle->geometry().center().x(), 300);
}

TEST_F(Compare, TheViewShowsTheForwardPassLeftAndTheInverseMappingRight) {
    const Picture forward = Draw3D->View.ViewPicture;
    ASSERT_TRUE(forward == Forward());
    const QImage off = Shown();
    for (int y = 0; y < 768; y += 50)
        for (int x = 0; x < 1024; x += 7) ASSERT_TRUE(Same(off, forward, x, y)) << x << ", " << y;

    for (const TextureFilter filter : {TextureFilter::Nearest, TextureFilter::Bilinear}) {
        SCOPED_TRACE(NameOf(kTextureFilters, filter));
        compare().SetState({CompareMode::Divided, 600, filter});
        const auto [left, right] = ExpectDivided(Shown(), forward, Inverse(filter), 600);
        EXPECT_GT(left, 1000);
        EXPECT_GT(right, 1000);
        // The view picture, which is saved and inspected, stays the forward pass's.
        EXPECT_TRUE(Draw3D->View.ViewPicture == forward);
    }
}

TEST_F(Compare, TheHandDragsTheDividerByItsGrabAreaAndTurnsTheGlobeElsewhere) {
    compare().SetState({CompareMode::Divided, 512, TextureFilter::Nearest});
    QWidget* handle = compare().Handle;
    EXPECT_EQ(handle->cursor().shape(), Qt::SplitHCursor);
    EXPECT_EQ(handle->width(), 2 * TCompareView::kGrabHalfWidth + 1);
    EXPECT_GE(handle->width(), 5);
    const ParameterTexts before = Control_Panel->ParameterFields();
    const int frames = Control_Panel->LiveView->Frames();
    // Positions are the handle's own: it moves under the pointer as it is dragged.
    const QPointF grab(TCompareView::kGrabHalfWidth, 300);
    SendMouse(handle, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    SendMouse(handle, QEvent::MouseMove, grab + QPointF(-100, 5), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(compare().Divider(), 412);
    // The handle now stands at 412.
    SendMouse(handle, QEvent::MouseMove, grab + QPointF(-112, 0), Qt::NoButton, Qt::LeftButton);
    SendMouse(handle, QEvent::MouseButtonRelease, grab + QPointF(-112, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(compare().Divider(), 300);
    EXPECT_EQ(handle->geometry().center().x(), 300);
    // The divider's drag turned nothing.
    EXPECT_EQ(Control_Panel->ParameterFields(), before);
    EXPECT_EQ(Control_Panel->LiveView->Frames(), frames);
    ExpectDivided(Shown(), Draw3D->View.ViewPicture, Inverse(TextureFilter::Nearest), 300);
    // Past the picture's edge it stops there.
    SendMouse(handle, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    SendMouse(handle, QEvent::MouseMove, grab + QPointF(2000, 0), Qt::NoButton, Qt::LeftButton);
    SendMouse(handle, QEvent::MouseButtonRelease, grab + QPointF(2000, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(compare().Divider(), 1024);

    // A drag on the view away from the divider turns the globe, and both sides follow the frame.
    compare().SetDivider(500);
    Drag(Draw3D->Image, {{300, 400}, {330, 390}, {360, 380}});
    EXPECT_GT(Control_Panel->LiveView->Frames(), frames);
    EXPECT_NE(Control_Panel->ParameterFields().AlfaView, before.AlfaView);
    const Picture forward = Forward();
    EXPECT_TRUE(Draw3D->View.ViewPicture == forward);
    const auto [left, right] = ExpectDivided(Shown(), forward, Inverse(TextureFilter::Nearest), 500);
    EXPECT_GT(left + right, 1000);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(' ').toStdString();
}

TEST_F(Compare, TheDifferenceViewMarksHolesAndDifferences) {
    compare().SetState({CompareMode::Difference, 512, TextureFilter::Nearest});
    const QImage shown = Shown();
    const Picture* difference = compare().DifferencePictureShown();
    ASSERT_NE(difference, nullptr) << compare().Message().toStdString();
    EXPECT_GT(compare().Counts().holes, 1000);
    EXPECT_GT(compare().Counts().differs, 0);
    // Above the legend, in the lower left, the view is the difference picture.
    const Colour red = kDifferenceLegend[int(DifferenceClass::Hole)].colour;
    int holes = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 1024; ++x) {
            ASSERT_TRUE(Same(shown, *difference, x, y)) << x << ", " << y;
            holes += shown.pixel(x, y) == qRgb(red.red, red.green, red.blue);
        }
    EXPECT_GT(holes, 1000);
}

TEST_F(Compare, TheInspectorShowsTheJourneyOfAPixelOfTheInverseSide) {
    compare().SetState({CompareMode::Divided, 512, TextureFilter::Bilinear});
    Shown();
    const ScreenPoint pixel{700, 400};
    QTest::mouseClick(Draw3D->Image, Qt::LeftButton, Qt::ControlModifier, QPoint(pixel.X, pixel.Y));
    TInspectorWindow& window = *Draw3D->Inspector->Window;
    const QString verdict = window.Verdict->text();
    // The journey the core finds for that pixel, from the same view.
    TDraw3D view;
    view.InitPicture(1024, 768);
    ReadParameters(view, Control_Panel->ParameterFields());
    InversePass(view, texture_, 1200, 600, background_, TextureFilter::Bilinear);
    const PixelJourney journey = InverseJourney(view, texture_, 1200, 600, background_, TextureFilter::Bilinear, pixel);
    ASSERT_TRUE(journey.onGlobe);
    EXPECT_TRUE(verdict.startsWith(QString::fromUtf8(kJourneyTitle))) << verdict.toStdString();
    for (const JourneyLine& line : JourneyLines(journey, Digits::Readable))
        EXPECT_TRUE(verdict.contains(QString::fromStdString(line.step + ": " + line.value)))
            << line.step << " " << line.value << "\n"
            << verdict.toStdString();
    EXPECT_EQ(window.Writes->rowCount(), 0);

    // Left of the divider the inspector follows the forward pass's writes, as without Compare.
    TDraw3D forward;
    forward.InitPicture(1024, 768);
    Coverage coverage(1024, 768);
    RenderHost quiet;
    RenderCounts counts;
    RenderView(forward, Control_Panel->ParameterFields(), PicturesOf(texture_, background_), quiet, counts, coverage);
    ScreenPoint written{400, 400};
    while (coverage.Count(written) == 0) ++written.X;
    ASSERT_LT(written.X, 512);
    QTest::mouseClick(Draw3D->Image, Qt::LeftButton, Qt::ControlModifier, QPoint(written.X, written.Y));
    EXPECT_FALSE(window.Verdict->text().startsWith(QString::fromUtf8(kJourneyTitle)));
    EXPECT_GT(window.Writes->rowCount(), 0);
}

}  // namespace
}  // namespace terrella
