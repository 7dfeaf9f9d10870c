#pragma once
// The real Sun: the point of the Earth where it stands overhead at a moment in UTC, from the
// NOAA solar calculator's equations (Meeus's low-precision solar coordinates and the equation
// of time in Smart's form). NOAA states them good to about 0.01 degree for 1950 to 2100.
#include <chrono>
#include <optional>
#include <string_view>

namespace terrella {

// A moment in UTC, to the millisecond, counted as POSIX time (no leap seconds).
using UtcTime = std::chrono::sys_time<std::chrono::milliseconds>;

// "YYYY-MM-DDThh:mm:ssZ", seconds optionally with a fraction of up to three digits; the
// date must exist. A leap second (ss = 60) counts as the next second. Nothing else is read.
std::optional<UtcTime> ParseUtcTime(std::string_view text);

// Days and their fraction since noon of 1 January 4713 BC (proleptic Julian calendar):
// 2451545.0 is 2000-01-01T12:00:00Z.
double JulianDay(UtcTime time);

// Degrees: latitude north positive, longitude east positive in (-180, 180].
struct SubsolarPoint {
    double latitude;   // the Sun's apparent declination
    double longitude;  // where apparent solar time is noon
};

SubsolarPoint SunOverhead(UtcTime time);

// The parts of the almanac a reader may want to check on their own.
struct SolarPosition {
    double declinationDegrees;
    double equationOfTimeMinutes;  // apparent minus mean solar time
};
SolarPosition SolarPositionAt(double julianDay);

}  // namespace terrella
