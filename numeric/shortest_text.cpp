#include "numeric/shortest_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace terrella {
namespace {

// WebAssembly's C++ library has no floating-point to_chars; there the C library, which knows
// only the "C" locale, prints the correctly rounded digits, and the fewest that read back are
// searched for. Elsewhere printf would follow the user's locale.

// The fewest significant digits that read back as `value`, in exponent form: "1.5e+20".
template <class T>
std::string ShortestExponentForm(T value) {
    char text[48];
#if defined(__EMSCRIPTEN__)
    for (int decimals = 0; decimals < 17; ++decimals) {
        std::snprintf(text, sizeof text, "%.*e", decimals, double(value));
        if (std::is_same_v<T, float> ? std::strtof(text, nullptr) == value : std::strtod(text, nullptr) == value) break;
    }
    return text;
#else
    return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr);
#endif
}

// Every digit of a whole number.
std::string WholeDigits(double value) {
    char text[400];
#if defined(__EMSCRIPTEN__)
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
#else
    return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 0).ptr);
#endif
}

template <class T>
std::string Shortest(T value) {
    constexpr bool kFloat = std::is_same_v<T, float>;
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0) return kFloat && std::signbit(value) ? "-0" : "0";
    const std::string exponent = ShortestExponentForm(value);
    const std::size_t e = exponent.find('e');
    const int power = std::atoi(exponent.c_str() + e + 1);
    std::string digits;
    for (std::size_t i = 0; i < e; ++i)
        if (exponent[i] >= '0' && exponent[i] <= '9') digits += exponent[i];
    const int count = int(digits.size());
    std::string fixed = value < 0 ? "-" : "";
    if (power >= count - 1 && kFloat) {
        fixed = WholeDigits(double(value));  // a whole float: every digit of its value
    } else if (power >= count - 1) {
        fixed += digits + std::string(std::size_t(power - (count - 1)), '0');
    } else if (power >= 0) {
        fixed += digits.substr(0, std::size_t(power) + 1) + "." + digits.substr(std::size_t(power) + 1);
    } else {
        fixed += "0." + std::string(std::size_t(-power - 1), '0') + digits;
    }
    return fixed.size() <= exponent.size() ? fixed : exponent;
}

}  // namespace

std::string ShortestText(double value) { return Shortest(value); }

std::string SignificantText(double value, int digits) {
    char text[48];
#if defined(__EMSCRIPTEN__)
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
#else
    return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits).ptr);
#endif
}

std::string FixedText(double value, int decimals) {
    char text[400];
#if defined(__EMSCRIPTEN__)
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
#else
    return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr);
#endif
}
std::string ShortestText(float value) { return Shortest(value); }

}  // namespace terrella
