#pragma once
// Pieces of the state file's JSON text: numbers with "." whatever the user's locale (printf
// would follow it), lists and strings.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace terrella::cli {

// 17 significant digits: the double itself, read back.
inline void AppendDouble(std::string& out, double value) {
    char text[40];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 17).ptr;
    out.append(text, end);
}

// The shortest text that reads back as the same single-precision value.
inline void AppendFloat(std::string& out, float value) {
    char text[40];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(text, end);
}

inline void AppendList(std::string& out, std::initializer_list<double> values) {
    out += '[';
    bool first = true;
    for (double v : values) {
        if (!first) out += ", ";
        first = false;
        AppendDouble(out, v);
    }
    out += ']';
}

inline void AppendIntegers(std::string& out, std::initializer_list<std::int64_t> values) {
    out += '[';
    bool first = true;
    for (std::int64_t v : values) {
        if (!first) out += ", ";
        first = false;
        out += std::to_string(v);
    }
    out += ']';
}

inline void AppendString(std::string& out, const std::string& text) {
    out += '"';
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    out += '"';
}

}  // namespace terrella::cli
