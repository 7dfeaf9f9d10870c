#include <gtest/gtest.h>

#include <string>

#include "view/sun.h"

namespace terrella {
namespace {

UtcTime Time(const char* text) {
    const auto time = ParseUtcTime(text);
    EXPECT_TRUE(time.has_value()) << text;
    return time.value_or(UtcTime{});
}

struct JulianDayCase {
    const char* name;
    const char* time;
    double julianDay;
};

class JulianDays : public testing::TestWithParam<JulianDayCase> {};

// Meeus, Astronomical Algorithms (2nd ed.), chapter 7: example 7.a and the table after
// example 7.b. A day off, or the calendar's month shift done wrong, moves these by whole days.
TEST_P(JulianDays, MatchMeeusChapter7) {
    const auto& c = GetParam();
    EXPECT_NEAR(JulianDay(Time(c.time)), c.julianDay, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Sun, JulianDays,
                         testing::Values(JulianDayCase{"J2000", "2000-01-01T12:00:00Z", 2451545.0},
                                         JulianDayCase{"Sputnik", "1957-10-04T19:26:24Z", 2436116.31},
                                         JulianDayCase{"January1987", "1987-01-27T00:00:00Z", 2446822.5},
                                         JulianDayCase{"June1988", "1988-06-19T12:00:00Z", 2447332.0},
                                         JulianDayCase{"Year1900", "1900-01-01T00:00:00Z", 2415020.5},
                                         JulianDayCase{"Year1600", "1600-01-01T00:00:00Z", 2305447.5},
                                         JulianDayCase{"LeapDay2024", "2024-02-29T18:00:00Z", 2460370.25}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SubsolarCase {
    const char* name;
    const char* time;
    double latitude, longitude;  // degrees, east positive
};

class Subsolar : public testing::TestWithParam<SubsolarCase> {};

// Reference figures: the NOAA Solar Calculator's spreadsheet equations (NOAA Global Monitoring
// Laboratory, "NOAA_Solar_Calculations_day.xls": columns Julian Century through Equation of
// Time and Sun Declin), evaluated one column at a time in a separate script, the subsolar
// longitude being where true solar time is 720 minutes. They reproduce Meeus's worked
// examples 25.a (declination -7.78507 deg on 1992-10-13.0) and 28.b (equation of time 13.71 min);
// PyEphem (VSOP87) agrees with every row to within 0.013 deg. The 2026 equinox and
// solstice instants are the US Naval Observatory's (to the minute). A sign error in the
// equation of time moves a longitude by up to 4 deg, a day off moves a declination near an
// equinox by 0.4 deg.
TEST_P(Subsolar, MatchesTheNoaaEquations) {
    const auto& c = GetParam();
    const SubsolarPoint sun = SunOverhead(Time(c.time));
    EXPECT_NEAR(sun.latitude, c.latitude, 1e-4);
    EXPECT_NEAR(sun.longitude, c.longitude, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Sun, Subsolar,
    testing::Values(SubsolarCase{"MarchEquinox2026", "2026-03-20T14:46:00Z", 0.002267, -39.650287},
                    SubsolarCase{"JuneSolstice2026", "2026-06-21T08:24:00Z", 23.438132, 54.447914},
                    SubsolarCase{"SeptemberEquinox2026", "2026-09-23T00:05:00Z", 0.001272, 176.890421},
                    SubsolarCase{"DecemberSolstice2026", "2026-12-21T20:50:00Z", -23.437838, -132.935138},
                    SubsolarCase{"JuneNoon2026", "2026-06-21T12:00:00Z", 23.438052, 0.456070},
                    SubsolarCase{"February2026", "2026-02-11T15:00:00Z", -13.883914, -41.443536},
                    SubsolarCase{"November2026", "2026-11-03T06:00:00Z", -15.073484, 85.876917},
                    SubsolarCase{"Meeus1992", "1992-10-13T00:00:00Z", -7.785070, 176.572278},
                    SubsolarCase{"LeapDay2024", "2024-02-29T18:30:00Z", -7.568055, -94.409199},
                    SubsolarCase{"Start1950", "1950-01-01T00:00:00Z", -23.070776, -179.188592},
                    SubsolarCase{"End2100", "2100-12-31T23:59:59Z", -23.024275, -179.230083}),
    [](const auto& info) { return std::string(info.param.name); });

// Meeus's examples directly: 25.a gives the apparent declination, 28.b the equation of time
// by the same series (13 min 42.7 s).
TEST(Sun, SolarPositionMatchesMeeusExamples) {
    const SolarPosition sun = SolarPositionAt(2448908.5);
    EXPECT_NEAR(sun.declinationDegrees, -7.78507, 2e-5);
    EXPECT_NEAR(sun.equationOfTimeMinutes, 13.711, 1e-3);
}

TEST(Sun, LongitudeStaysInItsRange) {
    // Just before and after midnight UTC the Sun is over the date line.
    for (const char* time :
         {"2026-04-15T23:59:59Z", "2026-04-16T00:00:00Z", "2026-11-03T00:00:00Z", "2026-02-11T00:00:00Z"}) {
        const double longitude = SunOverhead(Time(time)).longitude;
        EXPECT_GT(longitude, -180) << time;
        EXPECT_LE(longitude, 180) << time;
    }
}

TEST(Sun, ParsesIsoTimesInUtcAndRejectsTheRest) {
    using std::chrono::milliseconds;
    EXPECT_EQ(Time("1970-01-01T00:00:00Z").time_since_epoch(), milliseconds(0));
    EXPECT_EQ(Time("1970-01-02T00:00:01.5Z").time_since_epoch(), milliseconds(86401500));
    EXPECT_EQ(Time("2016-12-31T23:59:60Z"), Time("2017-01-01T00:00:00Z"));
    EXPECT_EQ(Time("2024-02-29T00:00:00.25Z") - Time("2024-02-28T00:00:00Z"), milliseconds(86400250));
    for (const char* text :
         {"", "now", "2026-06-21", "2026-06-21T12:00:00", "2026-06-21T12:00:00+02:00", "2026-06-21 12:00:00Z",
          "2026-13-01T00:00:00Z", "2026-02-29T00:00:00Z", "2026-06-31T00:00:00Z", "2026-06-21T24:00:00Z",
          "2026-06-21T12:60:00Z", "2026-06-21T12:00:61Z", "2026-06-21T12:00:00.Z", "2026-06-21T12:00:00.1234Z",
          "2026-06-21T12:00:00Zx", "+026-06-21T12:00:00Z", "2026-06-21T1a:00:00Z"})
        EXPECT_FALSE(ParseUtcTime(text).has_value()) << text;
}

}  // namespace
}  // namespace terrella
