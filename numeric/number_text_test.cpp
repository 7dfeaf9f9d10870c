/*
 * Checks both directions of the panel's number conversion: text to a value with a validity flag,
 * and a value to padded fixed-point text. Two tables cover the ordinary and edge cases, each
 * through one parameterized body. Separate tests repeat some conversions under a locale with a
 * decimal comma, and cover overflow and padding.
 */
#include "numeric/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "numeric/error.h"
#include "testsupport/comma_locale.h"

namespace terrella {
namespace {

struct ReadingCase {
    const char* name;
    const char* text;
    // Compared for invalid rows too, because a rejected text still yields the value of its valid
    // prefix.
    double value;
    bool valid;
};

class TextToNumberCases : public testing::TestWithParam<ReadingCase> {};

TEST_P(TextToNumberCases, ReadsValueAndValidity) {
    const auto& c = GetParam();
    const NumberReading reading = TextToNumber(c.text);
    // Exact equality is intended: the parser rounds correctly, so "0.1" must give the same double
    // as the literal 0.1.
    EXPECT_EQ(reading.value, c.value);
    EXPECT_EQ(reading.valid, c.valid);
}

// In "3e+" the exponent has no digits, so the valid prefix stays "3": the value is 3, but one
// character of three was used and the text is invalid. ".e3" is parsed as "0.e3", hence a valid 0.
// "1e-400" is out of range as well, but only an infinite result raises an error.
INSTANTIATE_TEST_SUITE_P(
    PanelFields, TextToNumberCases,
    testing::Values(ReadingCase{"Integer", "10", 10, true}, ReadingCase{"Negative", "-4.5", -4.5, true},
                    ReadingCase{"PlusSign", "+2.5", 2.5, true}, ReadingCase{"LeadingSpaces", "  -4.5", -4.5, true},
                    ReadingCase{"Exponent", "4.5e1", 45, true}, ReadingCase{"ExponentUpperSigned", "25E-1", 2.5, true},
                    ReadingCase{"LeadingDot", ".5", 0.5, true}, ReadingCase{"TrailingDot", "5.", 5, true},
                    ReadingCase{"LoneDot", ".", 0, true}, ReadingCase{"DotWithExponent", ".e3", 0, true},
                    ReadingCase{"CorrectlyRounded", "0.1", 0.1, true}, ReadingCase{"Underflow", "1e-400", 0, true},
                    ReadingCase{"Empty", "", 0, false}, ReadingCase{"SpacesOnly", "   ", 0, false},
                    ReadingCase{"LoneMinus", "-", 0, false}, ReadingCase{"LonePlus", "+", 0, false},
                    ReadingCase{"TrailingSpace", "-4.5 ", -4.5, false},
                    ReadingCase{"TrailingLetter", "2.5x", 2.5, false}, ReadingCase{"DecimalComma", "1,5", 1, false},
                    ReadingCase{"TwoDots", "1.2.3", 1.2, false}, ReadingCase{"ExponentWithoutDigits", "3e", 3, false},
                    ReadingCase{"ExponentSignWithoutDigits", "3e+", 3, false},
                    ReadingCase{"TabIsNotASpace", "\t1", 0, false}, ReadingCase{"SignAfterSpace", "- 1", 0, false},
                    ReadingCase{"Letters", "abc", 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextToNumber, DecimalPointIgnoresTheLocale) {
    test::CommaLocale comma;
    // Without an active comma locale the checks below would pass without proving anything, so the
    // test stops here.
    ASSERT_TRUE(comma.Active());
    EXPECT_EQ(std::strtod("2,75", nullptr), 2.75);  // the locale is in force for the C library
    EXPECT_EQ(TextToNumber("2.75").value, 2.75);
    EXPECT_TRUE(TextToNumber("2.75").valid);
    EXPECT_FALSE(TextToNumber("2,75").valid);
    // The comma ends the valid prefix after "2".
    EXPECT_EQ(TextToNumber("2,75").value, 2);
    EXPECT_EQ(TextToNumber("  -4.5e1").value, -45);
}

TEST(TextToNumber, BeyondTheRangeOfADoubleIsAnOverflow) {
    try {
        TextToNumber("1e400");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Floating point overflow");
    }
    // Just inside the range: the largest double is about 1.8e308.
    EXPECT_EQ(TextToNumber("1e308").value, 1e308);
}

struct TextCase {
    const char* name;
    double value;
    const char* text;
};

class NumberToTextCases : public testing::TestWithParam<TextCase> {};

// The width of four is only a minimum, so longer results such as "123456.79" must come out whole.
TEST_P(NumberToTextCases, WidthFourTwoDecimals) { EXPECT_EQ(NumberToText(GetParam().value, 4, 2), GetParam().text); }

// 9.999 is cut to "9.99" and the next digit, 9, rounds it up; the carry turns each 9 into 0, skips
// the point and puts a 1 in front, giving "10.00". The sign comes from the value before rounding,
// so -0.001 keeps its minus as "-0.00".
INSTANTIATE_TEST_SUITE_P(
    Y2Field, NumberToTextCases,
    testing::Values(TextCase{"Default", 2.75, "2.75"}, TextCase{"TrailingZero", 1.5, "1.50"},
                    TextCase{"Negative", -2.5, "-2.50"}, TextCase{"HalfAwayFromZero", 0.125, "0.13"},
                    TextCase{"NegativeHalfAwayFromZero", -0.125, "-0.13"},
                    TextCase{"BinaryBelowHalf", 2.675, "2.67"},  // the double is 2.67499999...
                    TextCase{"NegativeRoundingToZero", -0.001, "-0.00"}, TextCase{"Zero", 0, "0.00"},
                    TextCase{"CarryIntoIntegerDigits", 9.999, "10.00"}, TextCase{"Large", 123456.789, "123456.79"},
                    TextCase{"Huge", 1e20, "100000000000000000000.00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NumberToText, WritesAPointWhateverTheLocale) {
    test::CommaLocale comma;
    ASSERT_TRUE(comma.Active());
    EXPECT_EQ(NumberToText(2.75, 4, 2), "2.75");
    EXPECT_EQ(NumberToText(-0.125, 4, 2), "-0.13");
    EXPECT_EQ(NumberToText(123456.789, 4, 2), "123456.79");
}

TEST(NumberToText, PadsShortTextOnTheLeft) {
    // With no decimals the point is dropped too, leaving one character and three blanks.
    EXPECT_EQ(NumberToText(5, 4, 0), "   5");
    EXPECT_EQ(NumberToText(-5, 4, 1), "-5.0");
}

}  // namespace
}  // namespace terrella
