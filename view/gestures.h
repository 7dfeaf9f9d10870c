#pragma once
// Live exploration: what a hand on the view window does to the panel's parameters. A drag
// turns the view or moves the light, the wheel zooms the world window about the pointer,
// the keys step. Every result is a set of field texts, with at most two decimals: a frame
// is drawn from exactly the texts the fields then show, so "Start" draws the same picture.
#include <string>

#include "view/parameters.h"

namespace terrella {

// The view set-up cannot take the vertical view angle 0 (it would divide by zero): a view from
// the equator is drawn from this many degrees off it, the fields' last decimal.
inline constexpr double kOffTheEquator = 0.01;

// Degrees a key turns the view or moves the light.
inline constexpr int kKeyStepDegrees = 5;
// How much one wheel notch (or the + key) narrows the world window.
inline constexpr double kZoomStep = 1.25;
// The world window's width stays within these (world units). Narrower, limits of two
// decimals could no longer be chosen to keep the point under the pointer within a pixel
// (a hundredth is then 6 pixels; at 4 times the panel's scale texels of a 2048-wide
// texture are 4 pixels apart anyway). Wider, the globe is a few pixels across.
inline constexpr double kNarrowestWindow = 1.75;
inline constexpr double kWidestWindow = 1000;

// A value the hand produced as its field shows it: the digits of NumberToText with two
// decimals, trailing zeros and a bare point dropped ("12.5", "-3", "0.07"; never "-0").
std::string GestureFieldText(double value);

// The pointer moved `right` and `down` pixels since the press, when the fields read `atPress`;
// the view picture is width x height. The globe turns as a hand on it would turn it: its
// equator follows the pointer across, its front follows it up and down. The horizontal angle
// stays within (0, 360] (0 itself is the same meridian as 360, which the set-up can take);
// the vertical one reaches every latitude within [-89.99, 89.99] and stops there, short of
// the poles, and steps over 0, the equator, which the set-up cannot take. An angle typed
// beyond a pole (upside down) stays beyond it, within (90, 180) or (-180, -90).
ParameterTexts TurnView(const ParameterTexts& atPress, double right, double down, int width, int height);

// The same for the light: its lit point follows the pointer. The horizontal light angle stays
// within [0, 360), the vertical one within [-90, 90].
ParameterTexts MoveLight(const ParameterTexts& atPress, double right, double down, int width, int height);

// Key steps of kKeyStepDegrees, in the directions a drag that way would take.
ParameterTexts StepView(const ParameterTexts& texts, int right, int down);
ParameterTexts StepLight(const ParameterTexts& texts, int right, int down);

// The world window narrowed by `factor` (wider for a factor below 1) about the picture point
// (x, y), in pixels of the view picture (continuous: pixel centres at whole numbers). Y2
// follows from the new limits by DeriveY2, as SetY2 derives it. Of the windows with two
// decimals near the exact one that zoom the asked way by at most kZoomStep, the one nearest
// the asked factor that keeps the point under the pointer within half a pixel of it, else
// the one that keeps it closest; when none keeps it within a pixel (near the narrowest
// window), the texts as they were.
ParameterTexts ZoomWorldWindow(const ParameterTexts& texts, double x, double y, double factor, int width, int height);

}  // namespace terrella
