#pragma once
// The number rules of the slow references, restated here rather than taken from the product's
// helpers, so that a fault there cannot hide.
#include <cmath>

#include "numeric/error.h"

namespace terrella::reference {

using Wide = long double;

inline constexpr Wide kPiWide = 3.14159265358979323846264338327950288L;

[[noreturn]] inline void Fail(const char* message) { throw Error(message); }

// A value stored in a double: NaN is an invalid operation, a value beyond the range an overflow.
inline double Stored(Wide x) {
    if (std::isnan(x)) Fail(kInvalidOperation);
    const double d = static_cast<double>(x);
    if (std::isinf(d)) Fail(kOverflow);
    return d;
}

inline Wide Quotient(Wide a, Wide b) {
    if (b == 0) Fail(a == 0 ? kInvalidOperation : kDivisionByZero);
    const Wide q = a / b;
    if (std::isinf(q)) Fail(kOverflow);
    return q;
}

}  // namespace terrella::reference
