// The inspector's numbers: the fewest digits that read back, in the shorter form.
#include "numeric/shortest_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "testsupport/comma_locale.h"

namespace terrella {
namespace {

TEST(ShortestText, WritesTheShorterFormOfTheFewestDigits) {
    const struct {
        double value;
        const char* text;
    } doubles[] = {
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {0.001, "0.001"},  // a tie: the fixed form
        {0.0001, "1e-04"},
        {0.00012, "0.00012"},
        {-1.5e-7, "-1.5e-07"},
        {100, "100"},
        {100000, "1e+05"},
        {123456, "123456"},
        {1e20, "1e+20"},
        {123456789012345680000.0, "123456789012345680000"},  // zeros, not the exact digits
        {0.30000000000000004, "0.30000000000000004"},
        {-0.0, "0"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
    };
    for (const auto& c : doubles) EXPECT_EQ(ShortestText(c.value), c.text) << c.text;

    const struct {
        float value;
        const char* text;
    } floats[] = {
        {0.1f, "0.1"},
        {-0.0f, "-0"},
        {0.70710677f, "0.70710677"},
        {16777216.0f, "16777216"},
        {1e10f, "1e+10"},
        {123456790528.0f, "123456790528"},  // a whole float: the exact digits
        {-3.4028235e38f, "-3.4028235e+38"},
    };
    for (const auto& c : floats) EXPECT_EQ(ShortestText(c.value), c.text) << c.text;
}

// Random bit patterns, under a locale whose decimal point is a comma: every text reads back
// (from_chars, which ignores the locale) as the very value.
TEST(ShortestText, ReadsBackAsTheVeryValueWhateverTheLocale) {
    test::CommaLocale comma;
    ASSERT_TRUE(comma.Active());
    std::mt19937_64 random(20261215);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        double value;
        float single;
        std::memcpy(&value, &bits, sizeof value);
        std::memcpy(&single, &bits, sizeof single);
        if (std::isfinite(value)) {
            const std::string text = ShortestText(value);
            double back = 0;
            ASSERT_EQ(std::from_chars(text.data(), text.data() + text.size(), back).ec, std::errc{}) << text;
            ASSERT_EQ(back, value) << text;
        }
        if (std::isfinite(single)) {
            const std::string text = ShortestText(single);
            float back = 0;
            ASSERT_EQ(std::from_chars(text.data(), text.data() + text.size(), back).ec, std::errc{}) << text;
            ASSERT_EQ(back, single) << text;
        }
    }
}

}  // namespace
}  // namespace terrella
