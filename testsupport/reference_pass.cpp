/*
 * Draws the globe forwards, texel by texel: each texture position becomes a point on a sphere, is
 * projected to a pixel, shaded and written, later writes replacing earlier ones. RenderPass lays
 * down the background, lets SetUpSweep prepare the view, light and angle steps, then walks the
 * rows and columns. The current point, angles and colour live in the TDraw3D, so FetchTexel must
 * fill the colour before ShadeSteps changes it and WritePixel stores it. Sums are done in long
 * double and narrowed where a value is stored; a failed check throws and leaves the picture as far
 * as it got.
 */
#include "testsupport/reference_pass.h"

#include <cmath>
#include <cstdint>

#include "numeric/error.h"
#include "testsupport/reference_numbers.h"

namespace terrella::reference {
namespace {

// Single precision, as CosEye, Intensity and WaterAngle are kept.
float StoredSingle(Wide x) {
    // Narrows straight from long double; going through double first would round twice and could
    // change the last bit.
    if (std::isnan(x)) Fail(kInvalidOperation);
    const float f = static_cast<float>(x);
    if (std::isinf(f)) Fail(kOverflow);
    return f;
}

Wide Root(Wide x) {
    // Nothing is clamped: even a tiny negative left by rounding is an error.
    if (x < 0) Fail(kInvalidOperation);
    return sqrtl(x);
}

std::int32_t RoundToInt(Wide x) {
    // Written as a negation so that NaN fails too. 2147483647.5 passes here but rounds to the even
    // 2147483648, which the second test catches; -2147483648.5 rounds to -2147483648 and is
    // accepted.
    if (!(x >= -2147483648.5L && x <= 2147483647.5L)) Fail(kInvalidOperation);
    const Wide r = nearbyintl(x);  // to nearest, ties to even
    if (r < -2147483648.0L || r > 2147483647.0L) Fail(kInvalidOperation);
    return static_cast<std::int32_t>(r);
}

std::int32_t TruncToInt(Wide x) {
    // The bounds are open and a whole unit wide of the int range below, since truncation pulls
    // -2147483648.9 back to -2147483648.
    if (!(x > -2147483649.0L && x < 2147483648.0L)) Fail(kInvalidOperation);
    return static_cast<std::int32_t>(truncl(x));
}

// The vector helpers, long double inside, double out.
double DotOf(TVector a, TVector b) { return Stored(Wide(a.x) * b.x + Wide(a.y) * b.y + Wide(a.z) * b.z); }
double LengthOf(TVector a) { return Stored(sqrtl(Wide(a.x) * a.x + Wide(a.y) * a.y + Wide(a.z) * a.z)); }
TVector Difference(TVector a, TVector b) {  // b − a
    return {Stored(Wide(b.x) - a.x), Stored(Wide(b.y) - a.y), Stored(Wide(b.z) - a.z)};
}
// A vector shorter than 1e-25 gives 0 instead of a division error. The dot product and lengths are
// already rounded to double, and the two divisions are made one after the other; dividing by la *
// lb could give other last bits.
double CosineOf(TVector a, TVector b) {
    const double la = LengthOf(a);
    if (la < 1e-25) return 0;
    const double lb = LengthOf(b);
    if (lb < 1e-25) return 0;
    return Stored(Quotient(Quotient(DotOf(a, b), la), lb));
}

// The sphere has radius 2 and the angles are in radians: phi = 0, theta = 0 gives (2, 0, 0), and
// theta = pi/2 gives a point at z = 2.
void GlobePoint(TVector& p, double phi, double theta) {
    p.x = Stored(cosl(phi) * 2 * cosl(theta));
    p.y = Stored(sinl(phi) * 2 * cosl(theta));
    p.z = Stored(2 * sinl(theta));
}

// A parallel projection: there is no division by depth. The result is in window units, which
// RenderPass scales to pixels.
TPoint2D Projected(const TDraw3D& view, TVector p) {
    return {Stored(Wide(view.AxisX.X) * p.x + Wide(view.AxisY.X) * p.y + Wide(view.AxisZ.X) * p.z),
            Stored(Wide(view.AxisX.Y) * p.x + Wide(view.AxisY.Y) * p.y + Wide(view.AxisZ.Y) * p.z)};
}

const std::uint8_t* Row(const Picture& picture, int row) {
    if (row < 0 || row >= picture.Height()) Fail(kScanLineOutOfRange);
    return picture.Bits() + std::size_t(row) * std::size_t(picture.Stride());
}

std::uint8_t* Row(Picture& picture, int row) {
    if (row < 0 || row >= picture.Height()) Fail(kScanLineOutOfRange);
    return picture.Bits() + std::size_t(row) * std::size_t(picture.Stride());
}

void FetchTexel(const Picture& texture, int column, int row, TDraw3D& view) {
    const std::uint8_t* line = Row(texture, row);
    if (column < 0 || column >= texture.Width()) Fail(kScanLineOutOfRange);
    view.Red = line[3 * column + 2];
    view.Green = line[3 * column + 1];
    view.Blue = line[3 * column];
}

void WritePixel(Picture& picture, int column, int row, const TDraw3D& view) {
    std::uint8_t* line = Row(picture, row);
    // A column outside the picture is dropped silently, whereas a row outside it throws.
    // RenderPass checks both beforehand.
    if (column < 0 || column >= picture.Width()) return;
    line[3 * column] = view.Blue;
    line[3 * column + 1] = view.Green;
    line[3 * column + 2] = view.Red;
}

}  // namespace

// A background narrower than the view is filled out with white, but one with fewer rows throws at
// the first missing row, after the rows above have been copied.
void CopyBackground(Picture& view, const Picture& background) {
    for (int y = 0; y < view.Height(); ++y) {
        std::uint8_t* to = Row(view, y);
        const std::uint8_t* from = Row(background, y);
        for (int x = 0; x < view.Width(); ++x) {
            const bool inside = x < background.Width();
            for (int byte = 0; byte < 3; ++byte) to[3 * x + byte] = inside ? from[3 * x + byte] : 0xFF;
        }
    }
}

// Returns the texture column that belongs to PhiStart. The light angles must arrive in degrees:
// they are converted in place, so a second call on the same view would convert them again.
int SetUpSweep(TDraw3D& view, int width, int height) {
    view.SetWindow(view.X1, view.X2, view.Y1, view.Y2);
    view.SetView(view.Eye, view.AlfaView, view.BetaView, view.D);

    view.AlfaLight = Stored(view.AlfaLight * kPiWide * (1.0L / 180));
    view.BetaLight = Stored(view.BetaLight * kPiWide * (1.0L / 180));
    view.Light.x = Stored(cosl(view.AlfaLight) * cosl(view.BetaLight));
    view.Light.y = Stored(sinl(view.AlfaLight) * cosl(view.BetaLight));
    view.Light.z = Stored(sinl(view.BetaLight));

    // There are width - 1 gaps between width columns, so a width of 1 fails here as a division by
    // zero, or as an invalid operation if the span is zero too. A width of 0 divides by -1 and
    // fails at the size check below.
    view.PhiStep = Stored(Quotient(Wide(view.PhiEnd) - view.PhiStart, Wide(width - 1)));
    view.ThetaStep = Stored(Quotient(Wide(view.ThetaEnd) - view.ThetaStart, Wide(height - 1)));
    if (width < 1 || height < 1) Fail(kScanLineOutOfRange);

    // The result is within the row in either case: a width of 1000 starts at column 70, 1070 at 0
    // and 2048 at 1070.
    if (width <= 1070) return 1070 % width;
    return 1070;
}

// Not checked: an angle far beyond a turn shows as inf rather than ending the pass.
double Degrees(double radians) { return static_cast<double>(Wide(radians) * 180 / kPiWide); }
// A longitude as the inspector and the state show it: east positive, from -180 to 180.
double SignedLongitude(double radians) {
    // 270 becomes -90, while 180 itself stays.
    const double degrees = Degrees(radians);
    return degrees > 180 ? degrees - 360 : degrees;
}

void ShadePoint(TDraw3D& view) { ShadeSteps(view); }

// Replaces the texel colour in the view with the shaded one; the returned steps are only a record
// of how it was reached.
Shading ShadeSteps(TDraw3D& view) {
    Shading steps;
    // Both cosines are measured against the inward direction, so they are negative on the outer
    // side. With P = (2, 0, 0), Eye = (10, 0, 0) and Light = (1, 0, 0), both are -1 and the point
    // is kept. Opposite signs mean that eye and light lie on different sides of the surface.
    const TVector to_centre{-view.P.x, -view.P.y, -view.P.z};
    const TVector to_eye = Difference(view.P, view.Eye);
    const float cos_eye = StoredSingle(CosineOf(to_centre, to_eye));
    float intensity = StoredSingle(CosineOf(to_centre, view.Light));
    steps.cosEye = cos_eye;
    steps.cosLight = intensity;

    bool keep;
    if (intensity > 0)
        keep = cos_eye > 0;
    else
        keep = cos_eye < 0;
    // Blackening has to come before the water test: a black texel is then classed as land and
    // stays black at any intensity.
    if (!keep) {
        view.Red = 0;
        view.Green = 0;
        view.Blue = 0;
    }

    steps.lit = keep;
    const bool water = view.Blue > view.Red && view.Blue > view.Green;
    steps.water = water;
    if (!water) {
        // The sign is dropped here: -1 gives 1.15 and -0.25 gives 1.15 * 0.125 = 0.14375.
        intensity = StoredSingle(1.15L * powl(fabsl(Wide(intensity)), 1.5L));
    } else if (intensity < 0) {
        // Adds a highlight where the light falls straight down. At k = -1 the angle is 0 and the
        // intensity is 1 * 10 = 10; at k = -0.5 the angle is about -1.05, the exponential vanishes
        // and about 0.707 remains. The branch excludes k = 0, so the quotient is defined. Water
        // with a positive intensity keeps it unchanged.
        const Wide k = intensity;
        const float water_angle = StoredSingle(atanl(Quotient(Root(1 - k * k), k)));
        const Wide angle = water_angle;
        const Wide water_factor = 1 + 9 * expl(-150 * (angle * angle));
        intensity = StoredSingle(Root(fabsl(k)) * water_factor);
    }

    steps.intensity = intensity;
    const Wide k = intensity;
    const int red = view.Red, green = view.Green, blue = view.Blue;
    // Red is tested first, so a texel too bright in both red and blue turns white.
    if (red * k > 255) {
        view.Red = view.Green = view.Blue = 255;
    } else if (blue * k > 255) {
        // Fades from blue to white as the excess grows: just past 255 the colour is near (67, 195,
        // 255), and at blue * k = 510, q is 0.5 and gives (161, 225, 255).
        const Wide q = Quotient(255, blue * k);
        view.Red = std::uint8_t(TruncToInt(255 - q * 188));
        view.Green = std::uint8_t(TruncToInt(255 - q * 60));
        view.Blue = 255;
    } else {
        view.Red = std::uint8_t(TruncToInt(red * k));
        // Green alone can still exceed 255 here, as 240 * 1.15 = 276 does, and would wrap in a
        // byte without the cap.
        const std::int32_t g = TruncToInt(green * k);
        view.Green = std::uint8_t(g > 255 ? 255 : g);
        view.Blue = std::uint8_t(TruncToInt(blue * k));
    }
    return steps;
}

void RenderPass(TDraw3D& view, const Picture& texture, int width, int height, const Picture& background,
                RenderHost& host, RenderCounts& counts) {
    std::vector<PixelWrites> none;
    RenderPass(view, texture, width, height, background, host, counts, none);
}

// Each probe names a pixel and gathers the writes to it in drawing order, so its last entry is the
// colour that remains. Entries are appended to what the probe already holds.
void RenderPass(TDraw3D& view, const Picture& texture, int width, int height, const Picture& background,
                RenderHost& host, RenderCounts& counts, std::vector<PixelWrites>& probes) {
    counts = {};
    host.SetGaugeVisible(true);
    CopyBackground(view.ViewPicture, background);
    host.ShowView();
    const int first_column = SetUpSweep(view, width, height);
    const int view_width = view.ViewPicture.Width();
    const int view_height = view.ViewPicture.Height();

    view.Theta = view.ThetaStart;
    // Lowered before use, so ThetaStart goes with the bottom texture row, height - 1.
    int tex_row = height;
    do {
        view.Phi = view.PhiStart;
        int tex_col = first_column;
        tex_row = tex_row - 1;
        counts.rows = counts.rows + 1;
        do {
            GlobePoint(view.P, view.Phi, view.Theta);
            const TPoint2D q = Projected(view, view.P);
            // Rounded before the visibility test, so even a hidden point whose pixel does not fit
            // an int ends the pass. Ties go to even: SX = 100, OX = 400 and q.X = 0.125 give 412.5
            // and column 412.
            const int column = RoundToInt(Wide(view.SX) * q.X + view.OX);
            const int row = RoundToInt(Wide(view.OY) - Wide(view.SY) * q.Y);
            counts.texels = counts.texels + 1;
            const double normal_dot = DotOf(view.Normal, view.P);
            if (normal_dot > 0) {
                counts.visible = counts.visible + 1;
                FetchTexel(texture, tex_col, tex_row, view);
                // Copied now because ShadeSteps overwrites these fields. Shading also runs for
                // points outside the picture, so its errors and the visible count do not depend on
                // the window.
                const Rgb texel{view.Red, view.Green, view.Blue};
                const Shading shading = ShadeSteps(view);
                if (column >= 0 && column < view_width && row >= 0 && row < view_height) {
                    WritePixel(view.ViewPicture, column, row, view);
                    for (PixelWrites& probe : probes)
                        if (probe.pixel.X == column && probe.pixel.Y == row)
                            probe.writes.push_back({tex_row,
                                                    tex_col,
                                                    view.Phi,
                                                    view.Theta,
                                                    SignedLongitude(view.Phi),
                                                    Degrees(view.Theta),
                                                    view.P,
                                                    normal_dot,
                                                    q,
                                                    {column, row},
                                                    texel,
                                                    shading,
                                                    Rgb{view.Red, view.Green, view.Blue}});
                }
            }
            // The angle is a running sum rounded to double at each step, and it alone ends the
            // loop. Computing start + n * step would round differently and could move pixels or
            // change the number of columns.
            view.Phi = Stored(Wide(view.Phi) + view.PhiStep);
            tex_col = tex_col + 1;
            if (tex_col >= width) tex_col = 0;
        } while (view.Phi <= view.PhiEnd);
        view.Theta = Stored(Wide(view.Theta) + view.ThetaStep);
        // Widened before multiplying so that a tall texture cannot overflow. With height 200 and
        // tex_row 150 the gauge shows 5000 / 200 = 25.
        const Wide done = Wide(std::int64_t(height - tex_row) * 100);
        host.SetProgress(TruncToInt(Quotient(done, Wide(height))));
        if (tex_row % 50 == 0) {
            host.Repaint();
            host.ProcessMessages();
        }
    } while (view.Theta <= view.ThetaEnd);

    host.Repaint();
    host.SetGaugeVisible(false);
}

}  // namespace terrella::reference
