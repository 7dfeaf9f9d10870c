#pragma once
// Checked floating-point operations.
//
// Arithmetic runs on `long double` (a 64-bit significand on x86-64); a value becomes a
// `double` or a `float` only where the program stores it. A condition that would give an
// infinity or a not-a-number raises the system's message instead, at the operation itself,
// so no infinity or NaN is ever stored. Underflow and inexact results raise nothing.
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "numeric/error.h"

namespace terrella {

using Extended = long double;

// The pictures depend on intermediates of a 64-bit significand (x87 extended precision). The
// one build allowed without it is the browser's (Emscripten), whose long double differs.
#ifndef __EMSCRIPTEN__
static_assert(LDBL_MANT_DIG == 64,
              "long double must have a 64-bit significand (x87 extended precision): on this platform "
              "the renderer would draw different pictures");
#endif

[[noreturn]] inline void RaiseDivisionByZero() { throw Error(kDivisionByZero); }
[[noreturn]] inline void RaiseInvalid() { throw Error(kInvalidOperation); }
[[noreturn]] inline void RaiseOverflow() { throw Error(kOverflow); }

// A result is finite unless an operand was huge; the check is the overflow of the
// operation that produced it.
inline Extended CheckFinite(Extended x) {
    if (!std::isfinite(x)) [[unlikely]] {
        if (std::isnan(x)) RaiseInvalid();
        RaiseOverflow();
    }
    return x;
}

inline Extended Divide(Extended a, Extended b) {
    if (b == 0) [[unlikely]] {
        if (a == 0) RaiseInvalid();
        RaiseDivisionByZero();
    }
    return CheckFinite(a / b);
}

inline Extended Sqrt(Extended x) {
    if (x < 0) [[unlikely]]
        RaiseInvalid();
    return sqrtl(x);
}

inline Extended Ln(Extended x) {
    if (x == 0) [[unlikely]]
        RaiseDivisionByZero();
    if (x < 0) [[unlikely]]
        RaiseInvalid();
    return logl(x);
}

// Rounds to double, as every stored value is; too large for a double is an overflow.
inline double StoreDouble(Extended x) {
    const double d = static_cast<double>(x);
    if (std::isinf(d)) [[unlikely]]
        RaiseOverflow();
    return d;
}

// Rounds to single precision, as the three shading values are.
inline float StoreSingle(Extended x) {
    const float f = static_cast<float>(x);
    if (std::isinf(f)) [[unlikely]]
        RaiseOverflow();
    return f;
}

// Nearest 32-bit integer, a tie going to the even neighbour.
inline std::int32_t Round(Extended x) {
    if (!(fabsl(x) < 4294967296.0L)) [[unlikely]]
        RaiseInvalid();
    const long long r = llrintl(x);  // the default rounding mode is to nearest, ties to even
    if (r < INT32_MIN || r > INT32_MAX) [[unlikely]]
        RaiseInvalid();
    return static_cast<std::int32_t>(r);
}

// The 32-bit integer toward zero.
inline std::int32_t Trunc(Extended x) {
    if (!(fabsl(x) < 4294967296.0L)) [[unlikely]]
        RaiseInvalid();
    const long long t = static_cast<long long>(x);
    if (t < INT32_MIN || t > INT32_MAX) [[unlikely]]
        RaiseInvalid();
    return static_cast<std::int32_t>(t);
}

}  // namespace terrella
