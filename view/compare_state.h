#pragma once
// Compare: the forward pass ("Start"'s, texel to pixel) and the inverse mapping (pixel to
// texel) of one view, shown together. What is compared and how, as a scene keeps it and every
// front end reads it; the names below are the words of the scene file, the command line and
// the page alike.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "view/view_size.h"

namespace terrella {

// How the inverse mapping takes the texture: the one nearest texel or four blended.
enum class TextureFilter { Nearest, Bilinear };
// Which way a picture is made: texel to pixel (the pass) or pixel to texel.
enum class Mapping { Forward, Inverse };
// What the view shows: the forward picture alone, the two divided at a column, or where they differ.
enum class CompareMode { Off, Divided, Difference };

struct CompareState {
    CompareMode mode = CompareMode::Off;
    // The first column of the inverse side; the forward picture lies left of it. 0 to the
    // view's width: either end shows one picture whole.
    int divider = kViewWidth / 2;
    TextureFilter filter = TextureFilter::Nearest;
    friend bool operator==(const CompareState&, const CompareState&) = default;
};

template <class Value>
struct NamedValue {
    Value value;
    const char* name;
};

inline constexpr NamedValue<CompareMode> kCompareModes[] = {
    {CompareMode::Off, "off"}, {CompareMode::Divided, "divided"}, {CompareMode::Difference, "difference"}};
inline constexpr NamedValue<TextureFilter> kTextureFilters[] = {{TextureFilter::Nearest, "nearest"},
                                                                {TextureFilter::Bilinear, "bilinear"}};
inline constexpr NamedValue<Mapping> kMappings[] = {{Mapping::Forward, "forward"}, {Mapping::Inverse, "inverse"}};

template <class Value, std::size_t N>
constexpr const char* NameOf(const NamedValue<Value> (&names)[N], Value value) {
    for (const auto& entry : names)
        if (entry.value == value) return entry.name;
    return "";
}

// The value a name stands for; none for a name not in the list (names are exact, lower case).
template <class Value, std::size_t N>
constexpr std::optional<Value> ValueNamed(const NamedValue<Value> (&names)[N], std::string_view name) {
    for (const auto& entry : names)
        if (name == entry.name) return entry.value;
    return std::nullopt;
}

// "off, divided or difference": the list's names for a message.
template <class Value, std::size_t N>
std::string NamesText(const NamedValue<Value> (&names)[N]) {
    std::string text;
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) text += i + 1 == N ? " or " : ", ";
        text += names[i].name;
    }
    return text;
}

}  // namespace terrella
