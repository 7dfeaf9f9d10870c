// The inspector follows the view: a probe made on one picture is answered again for every
// picture shown after it ("Start", a frame of the hand, another texture), with the shipped
// pictures; and its window, placed beside the view, rounds for the eye and copies every digit.
#include "windows/inspector.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <functional>

#include "numeric/shortest_text.h"
#include "panel/control_panel.h"
#include "panel/live_view.h"
#include "render/inspection_text.h"
#include "testsupport/desktop_fixture.h"
#include "windows/background_window.h"
#include "windows/overlay_layer.h"
#include "windows/texture_window.h"
#include "windows/view_window.h"

namespace terrella {
namespace {

constexpr ScreenPoint kCentre{658, 402};

class InspectorFollows : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        FormOfTexture->LoadPictureFile(QStringLiteral(SHIPPED_PICTURES_DIR "/EarthMap.bmp"));
        FormOfBackGround->LoadPictureFile(QStringLiteral(SHIPPED_PICTURES_DIR "/Conus.bmp"));
        Control_Panel->Start_Button->click();
        Settle();
    }
    // The frames asked for drawn, and what the inspector queued for a free event loop done.
    static void Settle() {
        for (int i = 0; i < 50; ++i) QCoreApplication::processEvents();
    }
    TInspector& inspector() { return *Draw3D->Inspector; }
    TInspectorWindow& window() { return *inspector().Window; }
    // The core's own probe of the pass on screen.
    PixelProbe Journey(ScreenPoint pixel) {
        Inspection inspection(1024, 768);
        inspection.ProbePixel(pixel);
        const TImage& texture = *FormOfTexture->Image1;
        InspectedPass pass;
        EXPECT_EQ(InspectShownPass(Draw3D->View, texture.Bitmap(), texture.width(), texture.height(),
                                   FormOfBackGround->Image1->Bitmap(), inspection, pass),
                  "");
        return inspection.pixels.front();
    }
    std::vector<int> ColumnsShown() {
        std::vector<int> columns;
        for (int row = 0; row < window().Writes->rowCount(); ++row)
            columns.push_back(window().Writes->item(row, 1)->text().toInt());
        return columns;
    }
    static std::vector<int> ColumnsOf(const PixelProbe& probe) {
        std::vector<int> columns;
        for (const TexelVisit& w : probe.writes) columns.push_back(w.column);
        return columns;
    }
    void CtrlClick(QWidget* widget, QPoint at) { QTest::mouseClick(widget, Qt::LeftButton, Qt::ControlModifier, at); }
};

struct ViewChange {
    const char* name;
    std::function<void()> change;
};

class InspectorFollowsEveryPicture : public InspectorFollows, public testing::WithParamInterface<ViewChange> {};

// At the panel's defaults pixel (658, 402) gets texel columns 1126 and 1127; turned to a
// horizontal angle of 15 degrees, by typing it or by the hand, one texel, column 1155.
TEST_P(InspectorFollowsEveryPicture, AProbedPixelShowsTheJourneyOfThePictureOnScreen) {
    CtrlClick(Draw3D->Image, {kCentre.X, kCentre.Y});
    ASSERT_EQ(ColumnsShown(), (std::vector<int>{1126, 1127}));
    GetParam().change();
    Settle();
    EXPECT_EQ(Control_Panel->EditAlfaView->text(), QStringLiteral("15"));
    const PixelProbe journey = Journey(kCentre);
    EXPECT_EQ(ColumnsOf(journey), (std::vector<int>{1155}));
    EXPECT_EQ(ColumnsShown(), ColumnsOf(journey));
    EXPECT_TRUE(window().Verdict->text().startsWith(u"One texel was written to pixel (658, 402)"))
        << window().Verdict->text().toStdString();
    EXPECT_EQ(window().Writes->item(0, kColourWrittenColumn)->text(),
              QString::fromStdString(RgbText(journey.writes.back().colour)));
    // The state above the table is the new pass's: its eye turned by 15 degrees.
    EXPECT_TRUE(window().State->text().contains(QString::fromStdString("Eye (" + ShortestText(Draw3D->View.Eye.x))))
        << window().State->text().toStdString();
    EXPECT_EQ(inspector().ProbedPixel(), std::optional<ScreenPoint>(kCentre));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(ViewChanges, InspectorFollowsEveryPicture,
                         testing::Values(ViewChange{"StartAfterTypingTheAngle",
                                                    [] {
                                                        Control_Panel->EditAlfaView->setText(QStringLiteral("15"));
                                                        Control_Panel->Start_Button->click();
                                                    }},
                                         ViewChange{"LeftArrowKey", [] { QTest::keyClick(Draw3D, Qt::Key_Left); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InspectorFollows, TheTexelMarkMovesWithTheView) {
    // The texel that shows at the centre at 15 degrees.
    Control_Panel->EditAlfaView->setText(QStringLiteral("15"));
    Control_Panel->Start_Button->click();
    Settle();
    const TexelVisit texel = Journey(kCentre).writes.back();
    Control_Panel->EditAlfaView->setText(QStringLiteral("10"));
    Control_Panel->Start_Button->click();
    Settle();
    CtrlClick(FormOfTexture->Image1, {texel.column, texel.row});
    ASSERT_TRUE(inspector().LandedPixel().has_value());
    EXPECT_NE(*inspector().LandedPixel(), kCentre);
    QTest::keyClick(Draw3D, Qt::Key_Left);  // to 15 degrees, where that texel shows at the centre
    Settle();
    ASSERT_TRUE(inspector().LandedPixel().has_value());
    EXPECT_EQ(*inspector().LandedPixel(), kCentre);
    EXPECT_TRUE(window().Verdict->text().contains(u"lands on pixel (658, 402) and shows there"))
        << window().Verdict->text().toStdString();
}

TEST_F(InspectorFollows, AnotherTextureIsSaidAtOnceAndItsPassIsShownAfterStart) {
    CtrlClick(Draw3D->Image, {kCentre.X, kCentre.Y});
    ASSERT_EQ(window().Writes->rowCount(), 2);
    FormOfTexture->LoadPictureFile(WriteFile("other.bmp", Uniform(2048, 1024, Rgb{200, 0, 0})));
    Settle();
    EXPECT_TRUE(window().Verdict->text().contains(u"no longer shows the last pass"))
        << window().Verdict->text().toStdString();
    EXPECT_EQ(window().Writes->rowCount(), 0);
    Control_Panel->Start_Button->click();
    Settle();
    ASSERT_EQ(window().Writes->rowCount(), 2);
    EXPECT_EQ(window().Writes->item(1, kTexelColourColumn)->text(), QStringLiteral("200, 0, 0"));
}

TEST_F(InspectorFollows, EscapeClosesTheWindowAndEndsTheProbe) {
    CtrlClick(Draw3D->Image, {kCentre.X, kCentre.Y});
    ASSERT_TRUE(window().isVisible());
    QTest::keyClick(window().Writes, Qt::Key_Escape);
    EXPECT_FALSE(window().isVisible());
    EXPECT_FALSE(inspector().ProbedPixel().has_value());
    QTest::keyClick(Draw3D, Qt::Key_Left);
    Settle();
    EXPECT_FALSE(window().isVisible());
}

// Beside the view, within the screen, the whole table in sight; numbers rounded for the eye,
// every digit one click away and in every copy; longitudes from -180 to 180.
TEST_F(InspectorFollows, TheWindowStandsBesideTheViewAndCopiesEveryDigit) {
    // West of the meridian the view looks along: a Phi past 180 degrees.
    const ScreenPoint west{450, 402};
    CtrlClick(Draw3D->Image, {west.X, west.Y});
    Settle();
    const QRect inspectorArea = window().frameGeometry();
    EXPECT_FALSE(inspectorArea.intersects(Draw3D->frameGeometry())) << inspectorArea.x() << "," << inspectorArea.y();
    EXPECT_TRUE(Draw3D->screen()->availableGeometry().contains(inspectorArea));
    EXPECT_FALSE(inspectorArea.intersects(Control_Panel->frameGeometry()));
    EXPECT_EQ(window().Writes->horizontalScrollBar()->maximum(), 0);

    const TexelVisit w = Journey(west).writes.front();
    ASSERT_GT(Degrees(w.phi), 180);
    const QString longitude = window().Writes->item(0, 2)->text();
    EXPECT_EQ(longitude.toDouble(), Degrees(w.phi) - 360);
    EXPECT_EQ(longitude.toDouble(), LongitudeDegrees(w.phi));
    EXPECT_EQ(window().ShownText(0, 2), QString::fromStdString(SignificantText(LongitudeDegrees(w.phi), 6)));
    EXPECT_LT(window().ShownText(0, 4).size(), window().Writes->item(0, 4)->text().size());
    window().AllDigits->click();
    EXPECT_EQ(window().ShownText(0, 2), longitude);
    window().AllDigits->click();

    window().Writes->setCurrentCell(0, 2);
    QTest::keySequence(window().Writes, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), longitude);
    window().Writes->clearSelection();
    const QStringList table = window().SelectedText().split(u'\n');
    ASSERT_EQ(table.size(), 1 + window().Writes->rowCount());
    EXPECT_TRUE(table[0].startsWith(u"row\tcolumn\tlongitude °"));
    EXPECT_EQ(table[1].split(u'\t')[4], window().Writes->item(0, 4)->text());
}

}  // namespace
}  // namespace terrella

namespace terrella {
namespace {

// At the panel's defaults the axes y and z run out of the picture: their labels stay in it,
// each on a dark plate, and so does the light's, over the coverage map too.
TEST_F(InspectorFollows, OverlayLabelsStayInsideThePicture) {
    for (QAction* action : {inspector().OverlaysAction, inspector().CoverageAction}) {
        action->setChecked(true);
        Settle();
        Draw3D->grab();
        const std::vector<QRect>& plates = inspector().Layer->LabelPlates();
        ASSERT_EQ(plates.size(), 4u);
        for (const QRect& plate : plates)
            EXPECT_TRUE(Draw3D->Image->rect().contains(plate))
                << plate.x() << "," << plate.y() << " " << plate.width() << "x" << plate.height();
    }
    ViewOverlay overlay;
    ASSERT_TRUE(OverlayOf(Draw3D->View, overlay));
    // Where a label beside the axis's end would be cut off: z at the top, y at the right edge.
    EXPECT_LT(overlay.axisEnds[2].Y, 10);
    EXPECT_GT(overlay.axisEnds[1].X, 1014);
}

}  // namespace
}  // namespace terrella
