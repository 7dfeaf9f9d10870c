#include "view/gestures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "numeric/number_text.h"

namespace terrella {
namespace {

constexpr double kGlobeRadius = 2;
constexpr long long kFullTurn = 36000;  // in hundredths of a degree
// Beyond this a value has no place on the fields' grid of hundredths.
constexpr double kLargestOnGrid = 1e9;

double Number(const std::string& text) { return TextToNumber(text).value; }

// The fields' grid: hundredths.
long long Hundredths(double value) { return std::llround(std::clamp(value, -kLargestOnGrid, kLargestOnGrid) * 100); }
std::string GridText(long long hundredths) { return GestureFieldText(double(hundredths) / 100); }

// An angle by whole turns into [0, 360) in hundredths.
long long OneTurn(double degrees) {
    const long long h = Hundredths(std::fmod(degrees, 360.0)) % kFullTurn;
    return h < 0 ? h + kFullTurn : h;
}

// The panel's world window mapped onto a width x height picture, as a render maps it.
TDraw3D WorldWindow(const ParameterTexts& texts, int width, int height) {
    const double x1 = Number(texts.X1), x2 = Number(texts.X2), y1 = Number(texts.Y1);
    TDraw3D mapping;
    mapping.SetWindow(x1, x2, y1, DeriveY2(x1, x2, y1, width, height), width, height);
    return mapping;
}

// Degrees the globe turns when a point of its equator moves `pixels` at `pixelsPerUnit`.
double TurnDegrees(double pixels, double pixelsPerUnit) {
    return StoreDouble(Divide(pixels, kGlobeRadius * Extended(pixelsPerUnit)) / kDegree);
}

// Seen from beyond a pole the near half of the equator is hidden, and the far half, which
// shows, moves the other way when the horizontal angle changes.
double AcrossSign(double betaDegrees) { return std::cos(betaDegrees * double(kDegree)) < 0 ? 1 : -1; }

// The vertical view angle the hand moved from `from` towards `to`, in hundredths. The hand
// never turns the eye over a pole: from the front it stays within [-89.99, 89.99], and an
// angle typed beyond a pole stays beyond it. The equator, 0, which the set-up cannot take,
// is stepped over in the direction of the move (upwards when there is none).
long long HandVertical(double from, double to) {
    constexpr long long kQuarter = kFullTurn / 4, kHalf = kFullTurn / 2;
    if (from > 90) return std::clamp(Hundredths(to), kQuarter + 1, kHalf - 1);
    if (from < -90) return std::clamp(Hundredths(to), -kHalf + 1, -kQuarter - 1);
    const long long beta = std::clamp(Hundredths(to), -kQuarter + 1, kQuarter - 1);
    if (beta != 0) return beta;
    return Hundredths(to < from ? -kOffTheEquator : kOffTheEquator);
}

ParameterTexts WithView(ParameterTexts texts, double alfa, double betaFrom, double betaTo) {
    const long long a = OneTurn(alfa);
    texts.AlfaView = GridText(a == 0 ? kFullTurn : a);  // 0 is the meridian of 360
    texts.BetaView = GridText(HandVertical(betaFrom, betaTo));
    return texts;
}

ParameterTexts WithLight(ParameterTexts texts, double alfa, double beta) {
    texts.AlfaLight = GridText(OneTurn(alfa));
    texts.BetaLight = GridText(std::clamp(Hundredths(beta), -kFullTurn / 4, kFullTurn / 4));
    return texts;
}

}  // namespace

std::string GestureFieldText(double value) {
    std::string text = NumberToText(value, 0, 2);
    while (text.back() == '0') text.pop_back();  // the point stops it: two decimals always have one
    if (text.back() == '.') text.pop_back();
    if (text == "-0") text = "0";
    return text;
}

ParameterTexts TurnView(const ParameterTexts& atPress, double right, double down, int width, int height) {
    const TDraw3D window = WorldWindow(atPress, width, height);
    const double alfa = Number(atPress.AlfaView), beta = Number(atPress.BetaView);
    return WithView(atPress, alfa + AcrossSign(beta) * TurnDegrees(right, window.SX), beta,
                    beta + TurnDegrees(down, window.SY));
}

ParameterTexts MoveLight(const ParameterTexts& atPress, double right, double down, int width, int height) {
    const TDraw3D window = WorldWindow(atPress, width, height);
    return WithLight(atPress, Number(atPress.AlfaLight) + TurnDegrees(right, window.SX),
                     Number(atPress.BetaLight) - TurnDegrees(down, window.SY));
}

ParameterTexts StepView(const ParameterTexts& texts, int right, int down) {
    const double beta = Number(texts.BetaView);
    return WithView(texts, Number(texts.AlfaView) + AcrossSign(beta) * kKeyStepDegrees * right, beta,
                    beta + kKeyStepDegrees * down);
}

ParameterTexts StepLight(const ParameterTexts& texts, int right, int down) {
    return WithLight(texts, Number(texts.AlfaLight) + kKeyStepDegrees * right,
                     Number(texts.BetaLight) - kKeyStepDegrees * down);
}

ParameterTexts ZoomWorldWindow(const ParameterTexts& texts, double x, double y, double factor, int width, int height) {
    const TDraw3D before = WorldWindow(texts, width, height);
    // The picture-plane point under the pointer: Column and Row solved for it.
    const double pointX = StoreDouble(Divide(x - Extended(before.OX), before.SX));
    const double pointY = StoreDouble(Divide(Extended(before.OY) - y, before.SY));
    const double x1 = Number(texts.X1), x2 = Number(texts.X2);
    const double span = std::clamp(std::fabs(x2 - x1) / factor, kNarrowestWindow, kWidestWindow);
    if (span == std::fabs(x2 - x1)) return texts;  // at a limit already
    const double left = pointX + (x1 - pointX) * (span / std::fabs(x2 - x1));
    const double right = left + std::copysign(span, x2 - x1);
    if (!(std::fabs(left) < kLargestOnGrid && std::fabs(right) < kLargestOnGrid)) return texts;

    struct Choice {
        long long x1, x2, y1;
        double drift;  // pixels between the point's place and the pointer
        double off;    // how far the zoom is from the one asked for (log of the ratio)
        int Tier() const { return drift <= 0.5 ? 0 : 1; }
        bool Better(const Choice& other) const {
            if (Tier() != other.Tier()) return Tier() < other.Tier();
            return Tier() == 0 ? off < other.off : drift < other.drift;
        }
    };
    Choice best{0, 0, 0, HUGE_VAL, HUGE_VAL};
    const long long left0 = Hundredths(left), right0 = Hundredths(right);
    const double oldSpan = std::fabs(x2 - x1);
    constexpr int kReach = 15;  // hundredths tried on each side of the exact limits
    for (long long l = left0 - kReach; l <= left0 + kReach; ++l)
        for (long long r = right0 - kReach; r <= right0 + kReach; ++r) {
            const double newX1 = double(l) / 100, newX2 = double(r) / 100;
            const double newSpan = std::fabs(newX2 - newX1);
            if ((newX2 - newX1 > 0) != (x2 - x1 > 0) || newSpan < kNarrowestWindow || newSpan > kWidestWindow) continue;
            // The way asked, and not more than a whole step further.
            if ((span < oldSpan ? newSpan >= oldSpan : newSpan <= oldSpan) ||
                std::fabs(std::log(newSpan / span)) > std::log(kZoomStep))
                continue;
            TDraw3D after;
            after.SetWindow(newX1, newX2, 0, DeriveY2(newX1, newX2, 0, width, height), width, height);
            // Row of the point = height + (Y1 - pointY) · SY, so this Y1 puts it under the pointer.
            const long long bottom0 = Hundredths(pointY + (y - height) / after.SY);
            for (long long b = bottom0 - 1; b <= bottom0 + 1; ++b) {
                const double newY1 = double(b) / 100;
                after.SetWindow(newX1, newX2, newY1, DeriveY2(newX1, newX2, newY1, width, height), width, height);
                const Choice choice{l, r, b,
                                    double(std::max(fabsl(after.Column(pointX) - x), fabsl(after.Row(pointY) - y))),
                                    std::fabs(std::log(newSpan / span))};
                if (choice.Better(best)) best = choice;
            }
        }
    // Rather no zoom than one that lets the point slip from under the pointer (near the
    // narrowest window, where few windows are left to choose from).
    if (best.drift > 1) return texts;
    ParameterTexts zoomed = texts;
    zoomed.X1 = GridText(best.x1);
    zoomed.X2 = GridText(best.x2);
    zoomed.Y1 = GridText(best.y1);
    return zoomed;
}

}  // namespace terrella
