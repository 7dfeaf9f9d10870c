#pragma once
// Where the Sun stands overhead, by another road than view/sun.cpp's NOAA equations: the
// Astronomical Almanac's low-precision solar coordinates (about 0.01 degree from 1950 to
// 2050) and the mean sidereal time, for the tests to hold the product's Sun to.
#include <chrono>
#include <cmath>

namespace terrella::test {

struct AlmanacSun {
    double latitude;   // degrees north
    double longitude;  // degrees east, in (-180, 180]
};

inline AlmanacSun AlmanacSunOverhead(std::chrono::system_clock::time_point time) {
    constexpr double kDegree = 3.14159265358979323846 / 180;
    const double days = std::chrono::duration<double, std::ratio<86400>>(time.time_since_epoch()).count() + 2440587.5 -
                        2451545.0;  // since J2000.0
    const double meanLongitude = 280.460 + 0.9856474 * days;
    const double anomaly = (357.528 + 0.9856003 * days) * kDegree;
    const double ecliptic = (meanLongitude + 1.915 * std::sin(anomaly) + 0.020 * std::sin(2 * anomaly)) * kDegree;
    const double obliquity = (23.439 - 0.0000004 * days) * kDegree;
    const double rightAscension = std::atan2(std::cos(obliquity) * std::sin(ecliptic), std::cos(ecliptic)) / kDegree;
    const double declination = std::asin(std::sin(obliquity) * std::sin(ecliptic)) / kDegree;
    // Overhead where the local sidereal time is the Sun's right ascension.
    const double siderealTime = 280.46061837 + 360.98564736629 * days;
    double longitude = std::fmod(rightAscension - siderealTime, 360);
    if (longitude <= -180) longitude += 360;
    if (longitude > 180) longitude -= 360;
    return {declination, longitude};
}

// Degrees between two longitudes, the short way round.
inline double LongitudeApart(double a, double b) {
    const double d = std::fabs(std::fmod(a - b, 360));
    return d > 180 ? 360 - d : d;
}

}  // namespace terrella::test
