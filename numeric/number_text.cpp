#include "numeric/number_text.h"

#include <locale.h>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "numeric/error.h"

namespace terrella {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the longest prefix of `text` that is a valid number, 0 when none is.
std::size_t ValidPrefixLength(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool mantissa = false;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        mantissa = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa = true;  // a lone "." is a number too
        while (i < text.size() && IsDigit(text[i])) ++i;
    }
    if (!mantissa) return 0;
    std::size_t end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (i < text.size() && IsDigit(text[i])) {
            while (i < text.size() && IsDigit(text[i])) ++i;
            end = i;
        }
    }
    return end;
}

// strtod in the "C" locale: correctly rounded, and "." whatever the user's locale says.
double ParseNumber(const std::string& number) {
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    std::string digits = number;
    // strtod does not take a mantissa of a lone "."; it means 0 here.
    const auto dot = digits.find('.');
    if (dot != std::string::npos && (dot == 0 || !IsDigit(digits[dot - 1])) &&
        (dot + 1 >= digits.size() || !IsDigit(digits[dot + 1])))
        digits.insert(dot, "0");
    errno = 0;
    const double value = strtod_l(digits.c_str(), nullptr, c_locale);
    if (errno == ERANGE && std::isinf(value)) throw Error(kOverflow);
    return value;
}

// Every exact digit of `magnitude` to `decimals` places, "." as the point.
std::string ExactFixed(double magnitude, int decimals) {
    std::vector<char> exact(1500);
#if defined(__EMSCRIPTEN__)
    // WebAssembly's C++ library has no floating-point to_chars; its C library prints every
    // exact digit too and knows only the "C" locale.
    const int length = std::snprintf(exact.data(), exact.size(), "%.*f", decimals, magnitude);
    return std::string(exact.data(), std::size_t(length));
#else
    const auto end =
        std::to_chars(exact.data(), exact.data() + exact.size(), magnitude, std::chars_format::fixed, decimals).ptr;
    return std::string(exact.data(), end);
#endif
}

}  // namespace

NumberReading TextToNumber(std::string_view text) {
    const std::size_t length = ValidPrefixLength(text);
    if (length == 0) return {0.0, false};
    return {ParseNumber(std::string(text.substr(0, length))), length == text.size()};
}

std::string NumberToText(double value, int width, int decimals) {
    // The exact decimal expansion of the double, cut (not rounded) one digit past the last
    // decimal kept; that digit decides the rounding, half away from zero. to_chars writes
    // "." whatever the user's locale says (printf would follow it) and every exact digit.
    std::string digits = ExactFixed(std::fabs(value), 1100);
    const std::size_t point = digits.find('.');
    const bool round_up = digits[point + 1 + std::size_t(decimals)] >= '5';
    digits.resize(point + 1 + std::size_t(decimals));
    if (decimals == 0) digits.pop_back();
    if (round_up) {
        std::size_t i = digits.size();
        for (;;) {
            if (i == 0) {
                digits.insert(digits.begin(), '1');
                break;
            }
            --i;
            if (digits[i] == '.') continue;
            if (digits[i] == '9') {
                digits[i] = '0';
                continue;
            }
            ++digits[i];
            break;
        }
    }
    std::string text = (value < 0 ? "-" : "") + digits;
    if (text.size() < std::size_t(width)) text.insert(0, std::size_t(width) - text.size(), ' ');
    return text;
}

}  // namespace terrella
