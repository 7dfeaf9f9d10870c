#include "panel/gauge.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QTest>

namespace terrella {
namespace {

class GaugePaints : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST(Gauge, ClampsAndRedrawsOnlyWhenItsPercentageChanges) {
    TGauge gauge(nullptr);
    gauge.resize(117, 23);
    gauge.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gauge));
    GaugePaints counter;
    gauge.installEventFilter(&counter);

    gauge.SetProgress(37);
    EXPECT_EQ(gauge.Progress(), 37);
    EXPECT_EQ(counter.paints, 1);  // at once, not at the next event loop
    gauge.SetProgress(37);
    EXPECT_EQ(counter.paints, 1);
    gauge.SetProgress(250);
    EXPECT_EQ(gauge.Progress(), 100);
    EXPECT_EQ(counter.paints, 2);
    gauge.SetProgress(101);
    EXPECT_EQ(counter.paints, 2);
    gauge.SetProgress(-5);
    EXPECT_EQ(gauge.Progress(), 0);
    EXPECT_EQ(counter.paints, 3);
}

TEST(Gauge, ShowsItsWholePercentageOfTheRange) {
    TGauge gauge(nullptr);
    gauge.MinValue = 50;
    gauge.MaxValue = 150;
    gauge.SetProgress(87);
    EXPECT_EQ(gauge.PercentDone(), 37);
}

TEST(Gauge, DrawsABlueBarOnSilverWithTheCentredPercentage) {
    TGauge gauge(nullptr);
    gauge.resize(117, 23);
    gauge.SetProgress(50);
    const QImage shot = gauge.grab().toImage();
    EXPECT_EQ(shot.pixelColor(10, 4), QColor(0, 0, 255));       // left of the text: bar
    EXPECT_EQ(shot.pixelColor(105, 4), QColor(192, 192, 192));  // right of it: silver
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(0, 0, 0));          // the single border
    // The text "50%" sits in the middle, in silver over the bar and in blue over silver.
    const int barEnd = 1 + 115 * 50 / 100;
    int textPixels = 0;
    for (int x = 40; x < 77; ++x)
        for (int y = 4; y < 19; ++y) {
            const QColor plain = x < barEnd ? QColor(0, 0, 255) : QColor(192, 192, 192);
            if (shot.pixelColor(x, y) != plain) ++textPixels;
        }
    EXPECT_GT(textPixels, 0);
}

}  // namespace
}  // namespace terrella
