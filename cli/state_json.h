#pragma once
// The state file is JSON written by nlohmann's library, its keys in the order they are set.
// Numbers come out as the shortest text that reads back as the same double, "." whatever the
// user's locale.
#include <nlohmann/json.hpp>

#include <charconv>

namespace terrella::cli {

using StateJsonValue = nlohmann::ordered_json;

// A single-precision value in the fewest digits that read back as the same float: the
// double nearest that text, which the writer then gives in those digits again.
inline StateJsonValue FloatValue(float value) {
    char text[40];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    double shortest = value;
    std::from_chars(text, end, shortest);
    return shortest;
}

}  // namespace terrella::cli
