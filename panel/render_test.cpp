// "Start" on the panel: the render pass with the gauge, the view's refresh, and what the
// user can press while it runs.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDropEvent>
#include <QEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "panel/control_panel.h"
#include "testsupport/almanac_sun.h"
#include "testsupport/desktop_fixture.h"
#include "view/sun.h"
#include "windows/background_window.h"
#include "windows/texture_window.h"
#include "windows/view_window.h"

namespace terrella {
namespace {

// Counts the paints of one widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Tells on stderr when the view window is hidden.
class HideWatch : public QObject {
public:
    explicit HideWatch(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) std::fputs("view hidden\n", stderr);
        return false;
    }
};

std::array<int, 3> Pixel(int x, int y) {
    const std::uint8_t* row = Draw3D->View.ViewPicture.ScanLine(y);
    return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
}

// Whether a pixel within `reach` of (x, y) differs from the uniform background: a small
// texture leaves gaps between the pixels its texels reach.
bool GlobeNear(int x, int y, int reach) {
    for (int row = y - reach; row <= y + reach; ++row)
        for (int column = x - reach; column <= x + reach; ++column)
            if (Pixel(column, row) != std::array<int, 3>{10, 20, 30}) return true;
    return false;
}

using Rendering = DesktopTest;

TEST_F(Rendering, StartDrawsTheGlobeOverTheBackgroundAndHidesTheGauge) {
    LoadSmallPictures();
    PaintCounter image(Draw3D->Image);
    Control_Panel->Start_Button->click();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(' ').toStdString();
    EXPECT_TRUE(GlobeNear(658, 402, 8));                       // the globe's centre
    EXPECT_EQ(Pixel(0, 0), (std::array<int, 3>{10, 20, 30}));  // the background
    EXPECT_EQ(Pixel(1023, 767), (std::array<int, 3>{10, 20, 30}));
    EXPECT_GE(image.paints, 1);
    EXPECT_FALSE(Control_Panel->Gauge1->isVisible());
}

TEST_F(Rendering, LightFromTheSunNowWritesTheLightFieldsAndRendersAsStartDoes) {
    LoadSmallPictures();
    Control_Panel->Now = [] { return *ParseUtcTime("2026-06-21T18:00:00Z"); };
    QAction* sunNow = nullptr;
    for (QAction* action : Draw3D->ContextMenu->actions())
        if (action->text() == "Light from the Sun now") sunNow = action;
    ASSERT_NE(sunNow, nullptr);
    sunNow->trigger();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(' ').toStdString();
    // The Sun then stands over 23.4376 N, 89.5303 W (the NOAA equations, view/sun_test.cpp).
    EXPECT_EQ(Control_Panel->EditAlfaLight->text(), QStringLiteral("-89.53"));
    EXPECT_EQ(Control_Panel->EditBetaLight->text(), QStringLiteral("23.44"));
    // The pass read those fields: its light points at that place.
    const double lon = -89.53 * 3.14159265358979323846 / 180, lat = 23.44 * 3.14159265358979323846 / 180;
    EXPECT_NEAR(Draw3D->View.Light.x, std::cos(lon) * std::cos(lat), 1e-12);
    EXPECT_NEAR(Draw3D->View.Light.y, std::sin(lon) * std::cos(lat), 1e-12);
    EXPECT_NEAR(Draw3D->View.Light.z, std::sin(lat), 1e-12);
    EXPECT_TRUE(GlobeNear(658, 402, 8));
    EXPECT_FALSE(Control_Panel->Gauge1->isVisible());
}

// With the real clock: the light fields get where the Sun stands overhead now, as an
// almanac of another road has it, to their hundredths and within a minute of Earth's turning.
TEST_F(Rendering, LightFromTheSunNowTakesTheRealClock) {
    LoadSmallPictures();
    ASSERT_FALSE(Control_Panel->Now) << "a test clock is set";
    QAction* sunNow = nullptr;
    for (QAction* action : Draw3D->ContextMenu->actions())
        if (action->text() == "Light from the Sun now") sunNow = action;
    ASSERT_NE(sunNow, nullptr);
    const auto before = std::chrono::system_clock::now();
    sunNow->trigger();
    const auto after = std::chrono::system_clock::now();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(' ').toStdString();
    const test::AlmanacSun expected = test::AlmanacSunOverhead(before + (after - before) / 2);
    const double minutes = std::chrono::duration<double, std::ratio<60>>(after - before).count();
    bool numbers = false, longitude = false;
    const double lat = Control_Panel->EditBetaLight->text().toDouble(&numbers);
    const double lon = Control_Panel->EditAlfaLight->text().toDouble(&longitude);
    ASSERT_TRUE(numbers && longitude) << Control_Panel->EditAlfaLight->text().toStdString();
    EXPECT_NEAR(lat, expected.latitude, 0.02);
    EXPECT_LE(test::LongitudeApart(lon, expected.longitude), 0.25 * (1 + minutes) + 0.02)
        << lon << " against " << expected.longitude;
}

TEST_F(Rendering, AnErrorEndsTheRenderInTheDefaultHandlerAndTheNextStartWorks) {
    LoadSmallPictures();
    Control_Panel->EditX2->setText("-4.5");  // equal world limits
    Control_Panel->Start_Button->click();
    EXPECT_EQ(boxes, QStringList{"Floating point division by zero."});
    EXPECT_TRUE(Control_Panel->Gauge1->isVisible());  // nothing is undone
    Control_Panel->EditX2->setText("2.5");
    Control_Panel->Start_Button->click();
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_FALSE(Control_Panel->Gauge1->isVisible());
}

TEST_F(Rendering, StartWithoutPicturesReportsTheMissingRows) {
    boxes.clear();
    Control_Panel->Start_Button->click();
    EXPECT_EQ(boxes, QStringList{"Scan line index out of range."});
}

TEST_F(Rendering, StartDuringARenderRunsAWholeNestedRenderAndTheInterruptedOneEnds) {
    LoadSmallPictures();
    TControl_Panel& p = *Control_Panel;
    p.EditAlfaView->setText("190");
    p.Start_Button->click();
    const Picture nestedAlone = Draw3D->View.ViewPicture;

    p.EditAlfaView->setText("10");
    p.Start_Button->click();
    ASSERT_FALSE(Draw3D->View.ViewPicture == nestedAlone);  // the two views differ

    bool pressedDuringRender = false;
    std::unique_ptr<PaintCounter> afterNested;
    QTimer::singleShot(0, &p, [&] {
        pressedDuringRender = p.Rendering();
        p.EditAlfaView->setText("190");
        p.Start_Button->click();
        afterNested = std::make_unique<PaintCounter>(Draw3D->Image);
    });
    p.Start_Button->click();
    EXPECT_TRUE(pressedDuringRender);
    EXPECT_TRUE(Draw3D->View.ViewPicture == nestedAlone);
    ASSERT_TRUE(afterNested);
    EXPECT_EQ(afterNested->paints, 1);  // only the interrupted render's final repaint
    EXPECT_FALSE(p.Gauge1->isVisible());
    EXPECT_FALSE(p.Rendering());
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(Rendering, ExitDuringARenderHidesTheViewAndEndsTheProgramWithStatusZero) {
    LoadSmallPictures();
    EXPECT_EXIT(
        {
            HideWatch watch(Draw3D);
            QTimer::singleShot(0, Control_Panel->Exit_Button, &QPushButton::click);
            Control_Panel->Start_Button->click();
            std::fputs("render resumed\n", stderr);
        },
        testing::ExitedWithCode(0), "view hidden");
}

TEST_F(Rendering, ClosingTheBackgroundWindowDuringARenderEndsTheProgramAtOnceWithStatusZero) {
    LoadSmallPictures();
    EXPECT_EXIT(
        {
            HideWatch watch(Draw3D);
            QTimer::singleShot(0, FormOfBackGround, &QWidget::close);
            Control_Panel->Start_Button->click();
            std::fputs("render resumed\n", stderr);
        },
        testing::ExitedWithCode(0), "view hidden");
}

// Writes the name of each watched window to `order` when it is raised.
class RaiseWatch : public QObject {
public:
    explicit RaiseWatch(std::vector<std::string>& order) : order_(order) {}
    void Watch(QWidget* widget, const char* name) {
        widget->setProperty("watchName", name);
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ZOrderChange)
            order_.push_back(watched->property("watchName").toString().toStdString());
        return false;
    }

private:
    std::vector<std::string>& order_;
};

// In front of the picture windows, with the panel raised after it: without a window manager
// to honour the panel's stay-on-top flag, the view would cover the panel and its "Start".
TEST_F(Rendering, StartBringsTheViewInFrontOfThePictureWindowsAndThePanelAboveIt) {
    LoadSmallPictures();
    FormOfBackGround->raise();
    FormOfTexture->raise();
    std::vector<std::string> order;
    RaiseWatch watch(order);
    watch.Watch(Draw3D, "view");
    watch.Watch(Control_Panel, "panel");
    Control_Panel->Start_Button->click();
    EXPECT_TRUE(Draw3D->isVisible());
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[order.size() - 2], "view");
    EXPECT_EQ(order.back(), "panel");
}

void Drop(QWidget* window, const QString& fileName) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(fileName)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
}

struct LoadCase {
    const char* name;
    bool texture;           // a texture, else a background
    int width, height;      // of the picture loaded during the render
    bool throughTheDialog;  // "Load…", else a drop
};

class LoadDuringARender : public DesktopTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(LoadDuringARender, WaitsForThePassToEndWhichFinishesOnItsOwnPictures) {
    const LoadCase& c = GetParam();
    FormOfTexture->LoadPictureFile(WriteFile("texture.bmp", Uniform(1200, 300, {0, 200, 0})));
    FormOfBackGround->LoadPictureFile(WriteFile("background.bmp", Uniform(1024, 768, {10, 20, 30})));
    Control_Panel->Start_Button->click();
    const Picture alone = Draw3D->View.ViewPicture;

    const Picture other = Uniform(c.width, c.height, {200, 100, 0});
    const QString fileName = WriteFile("other.bmp", other);
    TPictureWindow* window = c.texture ? static_cast<TPictureWindow*>(FormOfTexture) : FormOfBackGround;
    ChooseInDialog(fileName);
    bool asked = false;
    QTimer::singleShot(0, [&] {
        asked = Control_Panel->Rendering();
        if (c.throughTheDialog)
            window->LoadAction->trigger();
        else
            Drop(window, fileName);
    });
    Control_Panel->Start_Button->click();
    ASSERT_TRUE(asked);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(' ').toStdString();
    EXPECT_TRUE(Draw3D->View.ViewPicture == alone);
    EXPECT_TRUE(window->Image1->Bitmap() == other);  // loaded once the pass had ended
    if (c.texture) {
        EXPECT_EQ(FormOfTexture->Image1->size(), QSize(c.width, c.height));
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, LoadDuringARender,
                         testing::Values(LoadCase{"SmallerTextureDropped", true, 1100, 20, false},
                                         LoadCase{"LargerTextureThroughTheDialog", true, 2000, 900, true},
                                         // A background smaller than the view is refused at load (Loaders).
                                         LoadCase{"LargerBackgroundDropped", false, 1300, 900, false},
                                         LoadCase{"BackgroundThroughTheDialog", false, 1024, 768, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rendering, ALoadThatFailsAfterTheRenderIsReportedOnce) {
    LoadSmallPictures();
    const Picture texture = FormOfTexture->Image1->Bitmap();
    const QString missing = folder.filePath("gone.bmp");
    QTimer::singleShot(0, [&] { Drop(FormOfTexture, missing); });
    Control_Panel->Start_Button->click();
    EXPECT_EQ(boxes, QStringList{"Cannot open file " + missing + "."});
    EXPECT_TRUE(FormOfTexture->Image1->Bitmap() == texture);
}

}  // namespace
}  // namespace terrella
