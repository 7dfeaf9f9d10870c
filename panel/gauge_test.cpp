#include "panel/gauge.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QTest>

#include <algorithm>
#include <cmath>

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
    // The text "50%" sits in the middle, over the bar and over silver.
    const int barEnd = 1 + 115 * 50 / 100;
    int textPixels = 0;
    for (int x = 40; x < 77; ++x)
        for (int y = 4; y < 19; ++y) {
            const QColor plain = x < barEnd ? QColor(0, 0, 255) : QColor(192, 192, 192);
            if (shot.pixelColor(x, y) != plain) ++textPixels;
        }
    EXPECT_GT(textPixels, 0);
}

// WCAG's contrast ratio of two colours, from 1 (the same) to 21 (black and white).
double Contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The percentage reads wherever the bar stands: its strokes stand out from the bar where
// the bar passes them and from silver elsewhere (7:1, WCAG's enhanced level).
TEST(Gauge, ItsPercentageReadsOverTheBarAndOverSilver) {
    TGauge gauge(nullptr);
    gauge.resize(117, 23);
    const QColor bar(0, 0, 255), silver(192, 192, 192);
    for (int percent : {10, 50, 90}) {
        gauge.SetProgress(percent);
        const QImage shot = gauge.grab().toImage();
        const int barEnd = 1 + 115 * percent / 100;
        double overBar = 0, overSilver = 0;
        for (int x = 1; x < 116; ++x)
            for (int y = 2; y < 21; ++y) {
                const QColor plain = x < barEnd ? bar : silver;
                (x < barEnd ? overBar : overSilver) =
                    std::max(x < barEnd ? overBar : overSilver, Contrast(shot.pixelColor(x, y), plain));
            }
        // Only where the text lies on each: "10%" starts right of a 10% bar, "90%" ends left of 90%.
        if (percent != 10) {
            EXPECT_GE(overBar, 7) << percent;
        }
        if (percent != 90) {
            EXPECT_GE(overSilver, 7) << percent;
        }
    }
}

}  // namespace
}  // namespace terrella
