#pragma once
// The error margins of the fast forms, each named once.
//
// The fast sweep and the fast shading compute in double, regrouped, what the steps compute
// in long double. Each discrete decision is taken by a fast form only when its value lies
// farther from the decision's boundary than a margin; inside the margin the literal steps
// decide. A margin is safe when it exceeds the largest difference between the two forms
// (the bound); each is about ten times its bound. A wider margin costs only speed, a
// narrower one than the bound could change a byte: the tests in the last column drive cases
// to the edge of each margin and compare the bytes with the literal steps (RowKernelRows…
// stands for RowKernel/RowKernelRows.MatchesTheExactStepsRowByRow in render/row_kernel_test.cpp,
// whose edge rows must reach the steps).
//
// clang-format off
// | decision                                 | bound on the difference                          | margin                                                | test at the edge                                                                      |
// |------------------------------------------|--------------------------------------------------|-------------------------------------------------------|---------------------------------------------------------------------------------------|
// | pixel rounding: column, line             | 1e-14 · (|S|·Σ|Axis|·2 + |O| + 1)                | kPixelMargin · (|S|·Σ|Axis|·kPixelReach + |O| + 1)    | RenderDifferential.RoundingTiesAndTheRim, RowKernelRows…/Ties                         |
// | visibility: sign of Normal · P           | 1e-14 · Σ|Normal|                                | kVisibilityMargin · Σ|Normal|                         | RenderPassRim.APointExactlyOnTheRimIsNotDrawn, RowKernelRows…/Rim                     |
// | sign of CosEye: of −P · (Eye − P)        | 1e-14 · (Σ|Eye| + 3)                             | kEyeSideMargin · (Σ|Eye| + kEyeSideSlack)             | ShadingDifferential.NearFloatMidpointsAndTheTouchingPlane, RowKernelRows…/EyeOnTheGlobe |
// | start Intensity to single                | 2e-15 · (1 + |cos|)                              | kCosineMargin · (1 + |cos|)                           | ShadingDifferential.NearFloatMidpointsAndTheTouchingPlane                             |
// | land Intensity to single                 | 5e-16 relative                                   | kCurveMargin relative                                 | terrella_light_curve_check (every float; by hand)                                     |
// | water angle, water Intensity             | 1e-15 relative                                   | kCurveMargin relative                                 | terrella_light_curve_check                                                            |
// | water factor taken as 1                  | factor − 1 ≤ 5.1e-13 for k ≥ kWaterFactorNearOne | kWaterFactorMargin relative                           | terrella_light_curve_check                                                            |
// clang-format on
//
// The bounds: a globe point in double differs from the stored one by at most 4.1 · 2^-53 of
// a component (9.1e-16 at radius 2); the regrouped projection, offset and dot products add a
// few roundings of their largest term. The pale-blue quotient and the channel products are
// exact in both forms (a byte times a float fits a double), so the scaling needs no margin.
namespace terrella::margin {

// Pixel rounding: |value − nearest integer| must stay below 0.5 − margin.
inline constexpr double kPixelMargin = 1e-13;
// The reach of a globe point's components in the pixel margin: the radius 2 with room.
inline constexpr double kPixelReach = 2.5;
// Visibility: Normal · P is decided by the fast form beyond ±margin.
inline constexpr double kVisibilityMargin = 1e-13;
// The sign of CosEye, which is that of −P · (Eye − P) = |P|² − P · Eye.
inline constexpr double kEyeSideMargin = 1e-13;
inline constexpr double kEyeSideSlack = 3;  // |P|² = 4 and its rounding
// The start Intensity rounds to one float across cos ± margin, or the steps decide.
inline constexpr double kCosineMargin = 2e-14;
// The light curves: a double result rounds to one float across ± this relative margin.
inline constexpr double kCurveMargin = 1e-13;
// Water between kWaterFactorNearOne and kWaterFactorIsOne: the factor lies in
// [1, 1 + 5.1e-13], so √|k| is taken with this relative margin above it.
inline constexpr double kWaterFactorMargin = 1e-12;

// Not margins but the thresholds of the water curve's shortcuts:
// beyond 33° from the light (k ≥ −0.84) 9 · e^(−150 · WaterAngle²) < 2^-64, so the factor is
// exactly 1 even in long double;
inline constexpr double kWaterFactorIsOne = -0.84;
// up to 0.9 (WaterAngle beyond 0.451) the factor lies in [1, 1 + 5.1e-13].
inline constexpr double kWaterFactorNearOne = -0.9;

// Guards: views the fast sweep leaves to the steps, where a value could leave the range in
// which the bounds above hold, or where the steps raise.
inline constexpr double kGlobeReach = 2.0001;     // largest |component| of a globe point
inline constexpr double kPixelRange = 2e9;        // a projected pixel must stay within ±this
inline constexpr double kCoefficientLimit = 1e6;  // Σ|Axis| and Σ|Normal| below this
inline constexpr double kEyeSizeLimit = 1e100;    // Σ|Eye| below this (the dot products could overflow)
inline constexpr double kLightLengthLow = 0.5, kLightLengthHigh = 2;  // the light about unit length

}  // namespace terrella::margin
