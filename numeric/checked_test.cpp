/*
 * Checks the range edges of Round and Trunc, the operations that must throw, and results too small
 * to store, which become zero without an error. The failures share one parameterized body: each
 * row of the table supplies a callable and the exact message its Error must carry.
 */
#include "numeric/checked.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace terrella {
namespace {

TEST(Round, TiesGoToTheEvenNeighbour) {
    EXPECT_EQ(Round(2.5L), 2);
    EXPECT_EQ(Round(3.5L), 4);
    EXPECT_EQ(Round(-2.5L), -2);
    EXPECT_EQ(Round(-3.5L), -4);
    EXPECT_EQ(Round(2.4999999L), 2);
    // The range check applies to the rounded value, so arguments slightly outside the 32-bit range
    // still pass when they round back into it.
    EXPECT_EQ(Round(2147483647.4L), 2147483647);
    EXPECT_EQ(Round(-2147483648.5L), -2147483647 - 1);
}

TEST(Trunc, GoesTowardZero) {
    EXPECT_EQ(Trunc(-2.9L), -2);
    EXPECT_EQ(Trunc(2.9L), 2);
    // Round would reject this argument, since it rounds up to 2147483648.
    EXPECT_EQ(Trunc(2147483647.9L), 2147483647);
    EXPECT_EQ(Trunc(-2147483648.9L), -2147483647 - 1);
}

struct FailureCase {
    const char* name;
    // Held as a callable so that the throw happens inside the test's try block, not while the
    // table is being built.
    std::function<void()> operation;
    const char* message;
};

class CheckedFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(CheckedFailures, RaiseTheSystemMessage) {
    try {
        GetParam().operation();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

// Round(2147483647.5L) is a tie whose even neighbour, 2147483648, is one too large. The last
// quotient, about 1e600, is finite as a long double, so Divide lets it through and StoreDouble
// throws.
INSTANTIATE_TEST_SUITE_P(
    Conventions, CheckedFailures,
    testing::Values(FailureCase{"NonZeroOverZero", [] { Divide(1, 0); }, "Floating point division by zero"},
                    FailureCase{"NegativeOverZero", [] { Divide(-3, -0.0L); }, "Floating point division by zero"},
                    FailureCase{"ZeroOverZero", [] { Divide(0, 0); }, "Invalid floating point operation"},
                    FailureCase{"RootOfNegative", [] { Sqrt(-1e-30L); }, "Invalid floating point operation"},
                    FailureCase{"LogarithmOfZero", [] { Ln(0); }, "Floating point division by zero"},
                    FailureCase{"LogarithmOfNegative", [] { Ln(-1); }, "Invalid floating point operation"},
                    FailureCase{"RoundAboveTheRange", [] { Round(2147483647.5L); }, "Invalid floating point operation"},
                    FailureCase{"RoundBelowTheRange", [] { Round(-2147483649.0L); },
                                "Invalid floating point operation"},
                    FailureCase{"RoundHuge", [] { Round(1e300L); }, "Invalid floating point operation"},
                    FailureCase{"TruncAboveTheRange", [] { Trunc(2147483648.0L); }, "Invalid floating point operation"},
                    FailureCase{"StoreTooLargeForADouble", [] { StoreDouble(1e308L * 10); }, "Floating point overflow"},
                    FailureCase{"StoreTooLargeForASingle", [] { StoreSingle(1e39L); }, "Floating point overflow"},
                    FailureCase{"QuotientTooLargeForADouble", [] { StoreDouble(Divide(1e300L, 1e-300L)); },
                                "Floating point overflow"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Store, UnderflowRaisesNothing) {
    EXPECT_EQ(StoreDouble(1e-400L), 0.0);
    EXPECT_EQ(StoreSingle(1e-50L), 0.0f);
    // The quotient, about 1e-600, is still nonzero in extended precision; it becomes zero only
    // when stored.
    EXPECT_EQ(StoreDouble(Divide(1e-300L, 1e300L)), 0.0);
}

}  // namespace
}  // namespace terrella
