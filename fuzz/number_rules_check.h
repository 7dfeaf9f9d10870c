#pragma once
// The panel's text-to-number rule and terrella-render's option parser held to an
// independent statement of the rule: the longest beginning of the text that matches a
// regular expression, read with strtod in the "C" locale.
#include <cstddef>
#include <cstdint>
#include <string>

namespace terrella::fuzz {

// Empty when TextToNumber and ParseArguments agree with the statement for this input (the
// value, the validity, an overflow), else what differs.
std::string CheckNumberRules(const std::uint8_t* data, std::size_t size);

}  // namespace terrella::fuzz
