// The inspector on the desktop: probes by Ctrl+click on the view and on the texture, the
// coverage map and the overlays, none of which may touch the view picture or the view state.
#include "windows/inspector.h"

#include <gtest/gtest.h>

#include <QTest>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include <QRegularExpression>

#include "numeric/shortest_text.h"
#include "testsupport/random_scene.h"
#include "testsupport/reference_pass.h"

#include "panel/control_panel.h"
#include "testsupport/desktop_fixture.h"
#include "windows/background_window.h"
#include "windows/texture_window.h"
#include "windows/view_window.h"

namespace terrella {
namespace {

QString RgbText(const Picture& picture, ScreenPoint p) {
    const std::uint8_t* at = picture.ScanLine(p.Y) + 3 * p.X;
    return QStringLiteral("%1, %2, %3").arg(at[2]).arg(at[1]).arg(at[0]);
}

// The inspector's texts are those of Qt's shortest 'g' form for the doubles and of to_chars
// for the floats, which the page writes too, without either library.
TEST(InspectorNumbers, AreQtsShortestForDoublesAndToCharsForFloats) {
    std::mt19937_64 random(1215);
    std::uniform_int_distribution<int> digits(1, 999999), power(-30, 30);
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t bits = random();
        // Random bit patterns, and short decimals of every size, whole ones too.
        double value = i % 2 ? digits(random) * std::pow(10.0, power(random)) : 0;
        float single = float(value);
        if (i % 2 == 0) {
            std::memcpy(&value, &bits, sizeof value);
            std::memcpy(&single, &bits, sizeof single);
        }
        if (std::isfinite(value)) {
            ASSERT_EQ(QString::fromStdString(ShortestText(value)),
                      QString::number(value, 'g', QLocale::FloatingPointShortest));
        }
        if (std::isfinite(single)) {
            char text[32];
            const std::string expected(text, std::to_chars(text, text + sizeof text, single).ptr);
            ASSERT_EQ(ShortestText(single), expected);
        }
    }
    for (const double value : {-0.0, 0.0, 1e15, 1e16, 1e17, 1e21, 1e22, 123456789012345680000.0})
        EXPECT_EQ(QString::fromStdString(ShortestText(value)),
                  QString::number(value, 'g', QLocale::FloatingPointShortest));
}

class Inspector : public DesktopTest {
protected:
    // A 200 x 100 texture under the default view: about 1.5 pixels a texel, so holes.
    void RenderSmallPictures() {
        LoadSmallPictures();
        Control_Panel->Start_Button->click();
        before_ = Draw3D->View;
    }
    void CtrlClick(QWidget* widget, ScreenPoint at) {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::ControlModifier, QPoint(at.X, at.Y));
    }
    // A pixel of the globe's centre row that the shown pass wrote to.
    ScreenPoint WrittenNearTheCentre() {
        const Inspection inspection = Inspected({0, 0});
        ScreenPoint pixel{658, 402};
        while (inspection.coverage.Count(pixel) == 0 && pixel.X < 1000) ++pixel.X;
        return pixel;
    }
    // The core's own inspection of the shown pass, for choosing pixels.
    Inspection Inspected(ScreenPoint probe) {
        Inspection inspection(1024, 768);
        inspection.ProbePixel(probe);
        const TImage& texture = *FormOfTexture->Image1;
        InspectPass(PassInputsOf(Draw3D->View), texture.Bitmap(), texture.width(), texture.height(),
                    FormOfBackGround->Image1->Bitmap(), inspection);
        return inspection;
    }
    void ExpectViewUntouched() {
        const TDraw3D& now = Draw3D->View;
        EXPECT_TRUE(now.ViewPicture == before_.ViewPicture);
        EXPECT_EQ(now.P, before_.P);
        EXPECT_EQ(now.Theta, before_.Theta);
        EXPECT_EQ(now.Phi, before_.Phi);
        EXPECT_EQ(now.AlfaLight, before_.AlfaLight);
        EXPECT_EQ(now.Light, before_.Light);
        EXPECT_EQ(now.Red, before_.Red);
    }
    TInspectorWindow& Window() { return *Draw3D->Inspector->Window; }
    QString LastCell(int column) {
        const QTableWidget& table = *Window().Writes;
        const QTableWidgetItem* item = table.item(table.rowCount() - 1, column);
        return item ? item->text() : QString();
    }

    TDraw3D before_;
};

TEST_F(Inspector, CtrlClickOnTheViewListsTheTexelsWrittenToThatPixel) {
    RenderSmallPictures();
    const ScreenPoint centre = WrittenNearTheCentre();
    const Inspection expected = Inspected(centre);
    ASSERT_FALSE(expected.pixels[0].writes.empty());
    CtrlClick(Draw3D->Image, centre);
    ASSERT_TRUE(Window().isVisible());
    EXPECT_EQ(Window().Writes->rowCount(), int(expected.pixels[0].writes.size()));
    EXPECT_EQ(LastCell(13), RgbText(Draw3D->View.ViewPicture, centre));  // the colour written
    EXPECT_EQ(LastCell(7), QStringLiteral("(%1, %2)").arg(centre.X).arg(centre.Y));
    EXPECT_TRUE(Window().Verdict->text().contains(u"the last one is what you see"))
        << Window().Verdict->text().toStdString();
    EXPECT_TRUE(Window().State->text().contains(u"SX 146.28571428571428")) << Window().State->text().toStdString();
    ExpectViewUntouched();
    EXPECT_TRUE(boxes.isEmpty());
}

// The numbers of a cell, each with every digit the core gave it: the text shown, or the
// full digits a shortened text keeps in its tooltip or its data.
std::vector<double> CellNumbers(const QTableWidgetItem* item) {
    std::vector<double> numbers;
    if (!item) return numbers;
    const QVariant data = item->data(Qt::UserRole);
    // The cell's text keeps every digit (the window may show fewer); its tooltip explains the
    // column in words and numbers of its own, so it is not read.
    const QString full = data.isValid() ? data.toString() : item->text();
    static const QRegularExpression number(QStringLiteral(R"([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?|[-+]?inf)"));
    for (const QRegularExpressionMatch& m : number.globalMatch(full)) numbers.push_back(m.captured().toDouble());
    return numbers;
}

class InspectorColumns : public Inspector {
protected:
    // The table's column whose header is `name`, or begins with it (a unit may follow).
    int Column(const QString& name) {
        const QTableWidget& table = *Window().Writes;
        for (const bool exact : {true, false})
            for (int c = 0; c < table.columnCount(); ++c) {
                const QString header =
                    table.horizontalHeaderItem(c) ? table.horizontalHeaderItem(c)->text() : QString();
                if (exact ? header == name : header.startsWith(name, Qt::CaseInsensitive)) return c;
            }
        ADD_FAILURE() << "no column " << name.toStdString();
        return -1;
    }
    std::vector<double> Numbers(int row, const QString& name) {
        return CellNumbers(Window().Writes->item(row, Column(name)));
    }
    QString Text(int row, const QString& name) {
        const QTableWidgetItem* item = Window().Writes->item(row, Column(name));
        return item ? item->text() : QString();
    }
    // Every column of the table's `row` against the literal pass's write.
    void ExpectRow(int row, const reference::Write& e) {
        using V = std::vector<double>;
        EXPECT_EQ(Numbers(row, QStringLiteral("row")), V{double(e.row)});
        EXPECT_EQ(Numbers(row, QStringLiteral("column")), V{double(e.column)});
        EXPECT_EQ(Numbers(row, QStringLiteral("longitude")), V{e.longitude});
        EXPECT_EQ(Numbers(row, QStringLiteral("latitude")), V{e.latitude});
        EXPECT_EQ(Numbers(row, QStringLiteral("P")), (V{e.point.x, e.point.y, e.point.z}));
        EXPECT_EQ(Numbers(row, QStringLiteral("Normal · P")), V{e.normalDot});
        EXPECT_EQ(Numbers(row, QStringLiteral("Q")), (V{e.q.X, e.q.Y}));
        EXPECT_EQ(Numbers(row, QStringLiteral("pixel")), (V{double(e.pixel.X), double(e.pixel.Y)}));
        EXPECT_EQ(Numbers(row, QStringLiteral("texel")), (V{double(e.texel.r), double(e.texel.g), double(e.texel.b)}));
        const QString kind = Text(row, QStringLiteral("class"));
        EXPECT_EQ(kind.contains(u"shadow"), !e.shading.lit) << kind.toStdString();
        EXPECT_EQ(kind.startsWith(u"water"), e.shading.water) << kind.toStdString();
        const auto single = [&](const QString& name) {
            const V numbers = Numbers(row, name);
            return numbers.size() == 1 ? float(numbers[0]) : std::nanf("");
        };
        EXPECT_EQ(single(QStringLiteral("CosEye")), e.shading.cosEye);
        EXPECT_EQ(single(QStringLiteral("Intensity at start")), e.shading.cosLight);
        EXPECT_EQ(single(QStringLiteral("Intensity")), e.shading.intensity);
        EXPECT_EQ(Numbers(row, QStringLiteral("colour")),
                  (V{double(e.colour.r), double(e.colour.g), double(e.colour.b)}));
    }
};

// The random scenes of the differential test, drawn by "Start" and probed by Ctrl+click:
// every column of every row is the number the literal pass computed its own way.
TEST_F(InspectorColumns, EveryColumnIsTheLiteralPassesNumberOnRandomScenes) {
    RandomScenes scenes(1618);
    int compared = 0, rows = 0;
    for (int scene = 0; scene < 40 && compared < 3; ++scene) {
        const ParameterTexts texts = scenes.Texts();
        const Picture texture = scenes.Texture(scenes.Int(2, 400), scenes.Int(2, 200));
        const Picture background = scenes.Noise(1024, 768);
        FormOfTexture->LoadPictureFile(WriteFile(QStringLiteral("random%1.bmp").arg(scene), texture));
        FormOfBackGround->LoadPictureFile(WriteFile(QStringLiteral("noise%1.bmp").arg(scene), background));
        for (const auto& [field, text] : {std::pair{Control_Panel->EditX1, texts.X1},
                                          {Control_Panel->EditX2, texts.X2},
                                          {Control_Panel->EditY1, texts.Y1},
                                          {Control_Panel->EditAlfaView, texts.AlfaView},
                                          {Control_Panel->EditBetaView, texts.BetaView},
                                          {Control_Panel->EditD, texts.D},
                                          {Control_Panel->EditAlfaLight, texts.AlfaLight},
                                          {Control_Panel->EditBetaLight, texts.BetaLight}})
            field->setText(QString::fromStdString(text));
        Control_Panel->Start_Button->click();
        if (!boxes.isEmpty()) {
            boxes.clear();  // a pass that fails: nothing to inspect
            continue;
        }
        ASSERT_EQ(Control_Panel->ParameterFields(), texts);

        const TImage& image = *FormOfTexture->Image1;
        TDraw3D view;
        view.InitPicture(1024, 768);
        ReadParameters(view, texts);
        RenderHost quiet;
        RenderCounts counts;
        std::vector<reference::PixelWrites> expected;
        std::vector<ScreenPoint> pixels = ProbePixels(view, 2, scene);
        for (const ScreenPoint p : DrawnPixels(Draw3D->View.ViewPicture, background, 5, pixels)) pixels.push_back(p);
        for (const ScreenPoint p : pixels) expected.push_back({p, {}});
        reference::RenderPass(view, image.Bitmap(), image.width(), image.height(), background, quiet, counts, expected);
        ASSERT_TRUE(view.ViewPicture == Draw3D->View.ViewPicture) << "the reference draws another picture";

        for (const reference::PixelWrites& probe : expected) {
            SCOPED_TRACE(testing::Message()
                         << "scene " << scene << ", pixel " << probe.pixel.X << ", " << probe.pixel.Y);
            CtrlClick(Draw3D->Image, probe.pixel);
            ASSERT_EQ(Window().Writes->rowCount(), int(probe.writes.size())) << Window().Verdict->text().toStdString();
            for (int k = 0; k < int(probe.writes.size()); ++k) {
                SCOPED_TRACE(k);
                ExpectRow(k, probe.writes[std::size_t(k)]);
            }
            rows += int(probe.writes.size());
        }
        ++compared;
    }
    EXPECT_EQ(compared, 3);
    EXPECT_GT(rows, 10);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
}

TEST_F(Inspector, AHoleAndTheBackgroundSayWhyNoTexelReachedThem) {
    RenderSmallPictures();
    const Inspection inspection = Inspected({0, 0});
    ScreenPoint hole{-1, -1};
    for (int y = 300; y < 500 && hole.X < 0; ++y)
        for (int x = 550; x < 750 && hole.X < 0; ++x)
            if (inspection.coverage.IsHole({x, y})) hole = {x, y};
    ASSERT_GE(hole.X, 0) << "the small texture leaves holes";
    CtrlClick(Draw3D->Image, hole);
    EXPECT_EQ(Window().Writes->rowCount(), 0);
    EXPECT_TRUE(Window().Verdict->text().contains(u"it is a hole")) << Window().Verdict->text().toStdString();
    // "Inspect pixel" in the menu, then a plain click.
    Draw3D->Inspector->InspectAction->trigger();
    QTest::mouseClick(Draw3D->Image, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_TRUE(Window().Verdict->text().contains(u"outside the globe")) << Window().Verdict->text().toStdString();
    ExpectViewUntouched();
}

TEST_F(Inspector, CtrlClickOnATexelMarksWhereItLands) {
    RenderSmallPictures();
    const ScreenPoint centre = WrittenNearTheCentre();
    const Inspection expected = Inspected(centre);
    ASSERT_FALSE(expected.pixels[0].writes.empty());
    const TexelVisit& shown = expected.pixels[0].writes.back();
    CtrlClick(FormOfTexture->Image1, {shown.column, shown.row});
    EXPECT_TRUE(Window().Verdict->text().contains(
        QStringLiteral("lands on pixel (%1, %2) and shows there").arg(centre.X).arg(centre.Y)))
        << Window().Verdict->text().toStdString();
    ASSERT_TRUE(Draw3D->Inspector->LandedPixel().has_value());
    EXPECT_EQ(*Draw3D->Inspector->LandedPixel(), centre);
    // The far side of the globe: longitude 180° at the equator, column 1070 mod 200 + 100.
    CtrlClick(FormOfTexture->Image1, {(1070 % 200 + 100) % 200, 50});
    EXPECT_TRUE(Window().Verdict->text().contains(u"faces away from the eye"))
        << Window().Verdict->text().toStdString();
    EXPECT_FALSE(Draw3D->Inspector->LandedPixel().has_value());
    ExpectViewUntouched();
}

// Coverage and overlays are drawn over the view: the window shows them, the picture that is
// saved and compared stays the pass's.
TEST_F(Inspector, CoverageAndOverlaysLeaveTheViewPictureAlone) {
    RenderSmallPictures();
    Draw3D->Inspector->CoverageAction->setChecked(true);
    // The coverage is counted once the event loop is free.
    for (int i = 0; i < 1000 && !Draw3D->Inspector->CoverageMapShown(); ++i) QTest::qWait(10);
    const QImage coverage = Draw3D->grab().toImage();
    ASSERT_NE(Draw3D->Inspector->CoverageMapShown(), nullptr);
    const Coverage::Statistics figures = Draw3D->Inspector->CoverageFigures();
    EXPECT_GT(figures.holes, 0);
    EXPECT_GT(figures.written, 0);
    // A pixel written once shows pale yellow, a hole red (window pixel = picture pixel + 1).
    const Inspection inspection = Inspected({0, 0});
    EXPECT_EQ(figures.holes, inspection.coverage.Summary().holes);
    int once = 0, holes = 0;
    for (int y = 380; y < 420; ++y)
        for (int x = 640; x < 680; ++x) {
            const QColor colour = coverage.pixelColor(x + 1, y + 1);
            if (inspection.coverage.Count({x, y}) == 1) {
                ++once;
                EXPECT_EQ(colour, QColor(255, 255, 204));
            }
            if (inspection.coverage.IsHole({x, y})) {
                ++holes;
                EXPECT_EQ(colour, QColor(230, 0, 38));
            }
        }
    EXPECT_GT(once, 0);
    EXPECT_GT(holes, 0);
    // The overlays change what is shown along the z axis, straight up from the centre.
    Draw3D->Inspector->OverlaysAction->setChecked(true);
    const QImage overlaid = Draw3D->grab().toImage();
    int changed = 0;
    for (int y = 200; y < 380; ++y) changed += overlaid.pixelColor(659, y + 1) != coverage.pixelColor(659, y + 1);
    EXPECT_GT(changed, 50);
    ExpectViewUntouched();
}

TEST_F(Inspector, SaysSoWhenTheViewNoLongerShowsTheLastPassOfThePictures) {
    CtrlClick(Draw3D->Image, {10, 10});
    EXPECT_TRUE(Window().Verdict->text().contains(u"no finished pass")) << Window().Verdict->text().toStdString();
    RenderSmallPictures();
    FormOfTexture->LoadPictureFile(WriteFile("other.bmp", Uniform(200, 100, Rgb{200, 0, 0})));
    CtrlClick(Draw3D->Image, {658, 402});
    EXPECT_TRUE(Window().Verdict->text().contains(u"no longer shows the last pass"))
        << Window().Verdict->text().toStdString();
    ExpectViewUntouched();
}

}  // namespace
}  // namespace terrella
