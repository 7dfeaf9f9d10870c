/*
 * Turns a UTC timestamp into the point of the Earth beneath the Sun. The text becomes a time
 * point, the time point a Julian day, and the day feeds polynomial and sine series for the
 * declination and the equation of time; SunOverhead then adds the time of day to find the
 * longitude. The functions share no state, so each can be called on its own.
 */
#include "view/sun.h"

#include <cmath>
#include <cstdint>

namespace terrella {
namespace {

constexpr double kRadian = 3.14159265358979323846 / 180;

double SinDegrees(double degrees) { return std::sin(degrees * kRadian); }
double CosDegrees(double degrees) { return std::cos(degrees * kRadian); }

// `count` digits at `text[at]`, or -1.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) return -1;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        // A sign or a space fails here too, so "+026" as a year gives -1 and not 26.
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::optional<UtcTime> ParseUtcTime(std::string_view text) {
    // Fixed positions: YYYY-MM-DDThh:mm:ss
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    const int hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0) return std::nullopt;
    if (hour > 23 || minute > 59 || second > 60) return std::nullopt;
    // The length check guarantees a character here: either the fraction's point or the closing Z.
    std::size_t at = 19;
    int millis = 0;
    if (text[at] == '.') {
        ++at;
        int digits = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            if (++digits > 3) return std::nullopt;
            millis = millis * 10 + (text[at] - '0');
            ++at;
        }
        if (digits == 0) return std::nullopt;
        // Pads the fraction to milliseconds: ".5" goes 5, 50, 500 and ".25" goes 25, 250.
        for (int d = digits; d < 3; ++d) millis *= 10;
    }
    // The length is compared first, so text[at] is not read when the digits run to the end of the
    // text.
    if (at + 1 != text.size() || text[at] != 'Z') return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(unsigned(month)),
                                           std::chrono::day(unsigned(day))};
    // Without this check sys_days would carry an excess day over, turning 31 June into 1 July.
    if (!date.ok()) return std::nullopt;
    using std::chrono::hours, std::chrono::minutes, std::chrono::seconds, std::chrono::milliseconds;
    return UtcTime(std::chrono::sys_days(date)) + hours(hour) + minutes(minute) + seconds(second) +
           milliseconds(millis);
}

double JulianDay(UtcTime time) {
    // 1970-01-01T00:00:00Z is Julian day 2440587.5. Whole days and the day's fraction apart,
    // so the fraction keeps its precision.
    const auto days = std::chrono::floor<std::chrono::days>(time);
    // floor rounds down before 1970 as well, so the fraction stays in [0, 1): 1957-10-04T19:26:24Z
    // is day -4472 plus 0.81, giving 2436116.31.
    const double fraction = std::chrono::duration<double, std::ratio<86400>>(time - days).count();
    return 2440587.5 + double(days.time_since_epoch().count()) + fraction;
}

SolarPosition SolarPositionAt(double julianDay) {
    const double t = (julianDay - 2451545.0) / 36525;  // Julian centuries from J2000.0
    // fmod keeps the dividend's sign, so this can be negative for dates before 2000. That does no
    // harm, as it only ends up inside sines and cosines.
    const double meanLongitude = std::fmod(280.46646 + t * (36000.76983 + t * 0.0003032), 360);
    const double meanAnomaly = 357.52911 + t * (35999.05029 - 0.0001537 * t);
    const double eccentricity = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
    const double centre = SinDegrees(meanAnomaly) * (1.914602 - t * (0.004817 + 0.000014 * t)) +
                          SinDegrees(2 * meanAnomaly) * (0.019993 - 0.000101 * t) +
                          SinDegrees(3 * meanAnomaly) * 0.000289;
    const double trueLongitude = meanLongitude + centre;
    // The Moon's node drives the nutation and aberration corrections.
    const double node = 125.04 - 1934.136 * t;
    const double apparentLongitude = trueLongitude - 0.00569 - 0.00478 * SinDegrees(node);
    // Arc seconds fold into minutes and minutes into degrees: at t = 0, 23° 26′ 21.448″ is about
    // 23.4393 degrees.
    const double meanObliquity = 23 + (26 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60) / 60;
    const double obliquity = meanObliquity + 0.00256 * CosDegrees(node);

    SolarPosition position{};
    position.declinationDegrees = std::asin(SinDegrees(obliquity) * SinDegrees(apparentLongitude)) / kRadian;
    const double tanHalf = std::tan(obliquity / 2 * kRadian);
    const double y = tanHalf * tanHalf;
    // The series below yields an angle in radians, so its arguments are converted once here
    // instead of going through SinDegrees.
    const double l0 = meanLongitude * kRadian;
    const double m = meanAnomaly * kRadian;
    const double e = eccentricity;
    const double radians = y * std::sin(2 * l0) - 2 * e * std::sin(m) + 4 * e * y * std::sin(m) * std::cos(2 * l0) -
                           0.5 * y * y * std::sin(4 * l0) - 1.25 * e * e * std::sin(2 * m);
    position.equationOfTimeMinutes = 4 * radians / kRadian;  // four minutes of time per degree
    return position;
}

SubsolarPoint SunOverhead(UtcTime time) {
    const SolarPosition sun = SolarPositionAt(JulianDay(time));
    const auto day = std::chrono::floor<std::chrono::days>(time);
    const double minutes = std::chrono::duration<double, std::ratio<60>>(time - day).count();
    // Apparent solar time is UTC + the equation of time + 4 minutes per degree east; the Sun
    // is overhead where it is noon.
    double longitude = (720 - minutes - sun.equationOfTimeMinutes) / 4;
    // Late in the UTC day the raw value can pass -180: at 23:59 with an equation of time of 16
    // minutes it is (720 - 1439 - 16) / 4 = -183.75, which wraps to 176.25. Exactly -180 becomes
    // 180, which keeps the range half open.
    longitude = std::fmod(longitude, 360);
    if (longitude <= -180) longitude += 360;
    if (longitude > 180) longitude -= 360;
    return {sun.declinationDegrees, longitude};
}

}  // namespace terrella
