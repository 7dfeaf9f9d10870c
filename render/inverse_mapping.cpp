/*
 * Works back from a picture pixel to the texture: the pixel's point on the picture plane, the
 * sphere point seen there, its longitude and latitude, the neighbouring texels, and the shaded
 * colour. InverseJourney takes one pixel along this path and records each stage, while the
 * InverseView overloads read the parameters into the view and then run InversePass over it.
 * PlaceOf relies on tables that CheckInverseTables has accepted, and its result tells
 * FilteredTexel which texels to fetch and how to weigh them.
 */
#include "render/inverse_mapping.h"

#include <algorithm>
#include <cmath>

#include "render/inverse_steps.h"

namespace terrella {

double LongitudeOf(TVector p) {
    // atan2l gives -π to π, while the tables count longitude upwards from the x axis, so negative
    // angles move up a turn: for (0, -2, 0), -π/2 becomes 3π/2.
    const Extended a = atan2l(p.y, p.x);
    return StoreDouble(a < 0 ? a + 2 * kPi : a);
}

// Measures z against the distance from the polar axis, so the radius cancels out and the poles
// need no special case: (0, 0, 2) gives π/2.
double LatitudeOf(TVector p) { return StoreDouble(atan2l(p.z, sqrtl(Extended(p.x) * p.x + Extended(p.y) * p.y))); }

// Must come before PlaceOf, which reads the first longitude and the first and last latitudes
// without testing that they exist.
void CheckInverseTables(const SweepTables& angles) {
    if (!angles.usable || angles.longitudes < 1 || angles.theta.empty()) throw Error(kInvalidOperation);
}

// Finds the table entries on either side of the point and how far it lies between them, 0 at the
// lower and 1 at the upper. Both searches are binary, so the angles must ascend.
TexelPlace PlaceOf(const SweepTables& angles, double phi, double theta) {
    TexelPlace place;
    const int longitudes = angles.longitudes;
    const auto first = angles.phi.begin();
    Extended lon = phi;
    // A longitude below the first entry belongs to the gap that closes the circle. With entries
    // 0.1, 1.67, 3.24 and 4.81, 0.05 becomes about 6.333 and falls after the last, with wx about
    // 0.97.
    if (lon < angles.phi[0]) lon += 2 * kPi;
    // Finds the first entry strictly greater, so a longitude equal to an entry takes that entry as
    // its lower neighbour, with weight 0.
    const auto after =
        std::upper_bound(first, first + longitudes, lon, [](Extended a, double b) { return a < Extended(b); });
    if (after == first) {
        // Before the first longitude even a turn later: a sweep that starts past 2π.
        place.lon = place.nextLon = 0;
    } else {
        const int j = int(after - first) - 1;
        place.lon = j;
        // The last longitude of a row joins the first, a turn later, across the date line.
        const bool last = j + 1 == longitudes;
        place.nextLon = last ? 0 : j + 1;
        const Extended lower = angles.phi[std::size_t(j)];
        const Extended upper = last ? angles.phi[0] + 2 * kPi : Extended(angles.phi[std::size_t(j) + 1]);
        const Extended span = upper - lower;
        // A row that already covers a full turn leaves no gap after its last entry; the span is
        // then zero or negative and must not divide. The cap holds the weight at 1 for a longitude
        // past the upper end.
        place.wx = span > 0 ? std::min(StoreDouble((lon - lower) / span), 1.0) : 0;
    }

    const int rows = int(angles.theta.size());
    // Beyond the outermost rows there is nothing to blend with, so both neighbours are the same
    // row.
    if (theta <= angles.theta[0]) {
        place.lat = place.nextLat = 0;
    } else if (theta >= angles.theta[std::size_t(rows) - 1]) {
        place.lat = place.nextLat = rows - 1;
    } else {
        const auto start = angles.theta.begin();
        // Theta lies strictly between the first and last rows here, so i and i + 1 are both valid
        // and the divisor below is positive. Between rows at -0.1 and 0.1, a theta of 0.05 gives
        // wy 0.75.
        const int i = int(std::upper_bound(start, start + rows, theta) - start) - 1;
        place.lat = i;
        place.nextLat = i + 1;
        const Extended lower = angles.theta[std::size_t(i)];
        place.wy = StoreDouble((theta - lower) / (Extended(angles.theta[std::size_t(i) + 1]) - lower));
    }
    return place;
}

Colour FilteredTexel(const Picture& texture, int height, const SweepTables& angles, const TexelPlace& place,
                     TextureFilter filter, PixelJourney* journey) {
    WeightedTexel t[4];
    if (filter == TextureFilter::Nearest) {
        // A tie at exactly 0.5 goes to the lower neighbour, in both directions.
        const int lon = place.wx <= 0.5 ? place.lon : place.nextLon;
        const int lat = place.wy <= 0.5 ? place.lat : place.nextLat;
        t[0].weight = 1;
        t[0].colour = FetchTexel(texture, height, angles, lon, lat, t[0].row, t[0].column);
        if (journey) {
            journey->texelCount = 1;
            journey->texels[0] = t[0];
        }
        return t[0].colour;
    }
    const double wx = place.wx, wy = place.wy;
    // Longitude changes first, then latitude. The Blend call and the journey's weights depend on
    // this order.
    t[0].colour = FetchTexel(texture, height, angles, place.lon, place.lat, t[0].row, t[0].column);
    t[1].colour = FetchTexel(texture, height, angles, place.nextLon, place.lat, t[1].row, t[1].column);
    t[2].colour = FetchTexel(texture, height, angles, place.lon, place.nextLat, t[2].row, t[2].column);
    t[3].colour = FetchTexel(texture, height, angles, place.nextLon, place.nextLat, t[3].row, t[3].column);
    const auto channel = [&](std::uint8_t Colour::*c) {
        // Rounds to the nearest before the cast, which alone would cut 200.7 down to 200.
        return std::uint8_t(
            std::nearbyint(Blend(wx, wy, t[0].colour.*c, t[1].colour.*c, t[2].colour.*c, t[3].colour.*c)));
    };
    const Colour blended{channel(&Colour::red), channel(&Colour::green), channel(&Colour::blue)};
    // The weights are worked out only for a caller that wants the journey. They add up to 1: wx
    // 0.25 and wy 0.5 give 0.375, 0.125, 0.375 and 0.125.
    if (journey) {
        t[0].weight = (1 - wx) * (1 - wy);
        t[1].weight = wx * (1 - wy);
        t[2].weight = (1 - wx) * wy;
        t[3].weight = wx * wy;
        journey->texelCount = 4;
        std::copy(t, t + 4, journey->texels.begin());
    }
    return blended;
}

PixelJourney InverseJourney(const TDraw3D& view, const Picture& texture, int width, int height,
                            const Picture& background, TextureFilter filter, ScreenPoint pixel) {
    PixelJourney journey;
    journey.pixel = pixel;
    const InverseFrame frame = InverseFrame::Of(view);
    journey.plane = {frame.PlaneX(pixel.X), frame.PlaneY(pixel.Y)};
    journey.onGlobe = frame.VisiblePoint(journey.plane.X, journey.plane.Y, journey.point);
    if (!journey.onGlobe) {
        // The background stores three bytes a pixel, blue first, hence the reversed offsets.
        // Columns to the right of it count as white.
        const std::uint8_t* line = background.ScanLine(pixel.Y);
        journey.colour = pixel.X < background.Width()
                             ? Colour{line[3 * pixel.X + 2], line[3 * pixel.X + 1], line[3 * pixel.X]}
                             : Colour{255, 255, 255};
        return journey;
    }
    const int firstColumn = FirstColumnOf(width);
    const auto angles = SweepTables::Compute(view, width, height, firstColumn);
    CheckInverseTables(*angles);
    journey.phi = LongitudeOf(journey.point);
    journey.theta = LatitudeOf(journey.point);
    const TexelPlace place = PlaceOf(*angles, journey.phi, journey.theta);
    journey.wx = place.wx;
    journey.wy = place.wy;
    journey.texel = FilteredTexel(texture, height, *angles, place, filter, &journey);
    // Shading works on a copy, so journey.texel keeps the filtered colour beside the shaded one.
    Colour c = journey.texel;
    TVector toCentre, toEye;
    journey.shading = ShadeExact(journey.point, view.Eye, view.Light, c.red, c.green, c.blue, toCentre, toEye);
    journey.colour = c;
    return journey;
}

// The parameters must be read first, as the pass works from the view they fill; if reading throws,
// no pass runs.
void InverseView(TDraw3D& view, const ParameterTexts& texts, const RenderPictures& pictures, TextureFilter filter) {
    ReadParameters(view, texts);
    InversePass(view, pictures.texture, pictures.width, pictures.height, pictures.background, filter, pictures.tables);
}

void InverseView(TDraw3D& view, const ViewParameters& values, const RenderPictures& pictures, TextureFilter filter) {
    ReadParameters(view, values);
    InversePass(view, pictures.texture, pictures.width, pictures.height, pictures.background, filter, pictures.tables);
}

}  // namespace terrella
