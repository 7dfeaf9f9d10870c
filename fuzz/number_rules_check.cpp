#include "fuzz/number_rules_check.h"

#include <locale.h>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <regex>

#include "cli/options.h"
#include "numeric/error.h"
#include "numeric/number_text.h"

namespace terrella::fuzz {
namespace {

// What the statement says of one text.
struct Expected {
    double value = 0;
    bool valid = false;
    bool overflow = false;
};

// Spaces, a sign, digits with at most one point (a lone point counts), an exponent with at
// least one digit; the longest such beginning.
Expected Statement(const std::string& text) {
    static const std::regex number(R"(^( *[+-]?)((\d+\.?\d*|\.\d*))([eE][+-]?\d+)?)");
    std::smatch match;
    if (!std::regex_search(text, match, number, std::regex_constants::match_continuous)) return {};
    Expected expected;
    expected.valid = std::size_t(match.length(0)) == text.size();
    const std::string mantissa = match.str(2);
    // A mantissa of a point alone is 0; strtod would not read it.
    if (mantissa.find_first_of("0123456789") == std::string::npos) return expected;
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    const double value = strtod_l(match.str(0).c_str(), nullptr, c);
    expected.overflow = std::isinf(value);
    expected.value = value;
    return expected;
}

std::string Describe(const std::string& text, const char* what) { return "\"" + text + "\": " + what; }

std::string CheckTextToNumber(const std::string& text) {
    const Expected expected = Statement(text);
    NumberReading reading{};
    try {
        reading = TextToNumber(text);
    } catch (const Error& e) {
        if (!expected.overflow || std::string(e.what()) != kOverflow) return Describe(text, e.what());
        return {};
    }
    if (expected.overflow) return Describe(text, "no overflow raised");
    if (reading.valid != expected.valid) return Describe(text, "validity differs");
    if (reading.value != expected.value) return Describe(text, "value differs");
    return {};
}

// terrella-render accepts a number option exactly when the statement calls the whole text a
// number that fits in a double, and keeps the text as typed.
std::string CheckOptionParser(const std::string& text) {
    const Expected expected = Statement(text);
    cli::Options options;
    std::string error;
    const cli::Parsed parsed = cli::ParseArguments({"--x1", text, "-o", "view.png"}, PictureFolders{}, options, error);
    const bool accepted = parsed == cli::Parsed::Run;
    if (accepted != (expected.valid && !expected.overflow)) return Describe(text, "--x1 accepted wrongly");
    if (accepted && options.parameters.X1 != text) return Describe(text, "--x1 text changed");
    return {};
}

}  // namespace

std::string CheckNumberRules(const std::uint8_t* data, std::size_t size) {
    // Long texts add nothing the rule could treat differently, only time.
    const std::string text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 200));
    if (std::string failure = CheckTextToNumber(text); !failure.empty()) return failure;
    // The parser splits nothing itself: every argument reaches it whole, a NUL ends one.
    return CheckOptionParser(text.substr(0, text.find('\0')));
}

}  // namespace terrella::fuzz
