/*
 * Turns a scene into JSON text or a link's fragment, and reads both back. The two readers treat
 * bad input differently: the file reader throws Error at the first field it cannot accept, while
 * the link reader keeps going and collects the keys it could not use. Both start from a default
 * Scene and overwrite what they find, so absent fields keep their defaults. Writers and readers
 * walk the same parameter table and name lists, which keeps their spellings in step.
 */
#include "view/scene.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <utility>

#include "numeric/error.h"
#include "view/parameter_table.h"

namespace terrella {
namespace {

using Json = nlohmann::ordered_json;

// A parameter's key in a scene and a link: terrella-render's option without its "--", so a
// scene, a link and a command line name a parameter alike.
std::string_view KeyOf(const Parameter& parameter) { return std::string_view(parameter.option).substr(2); }

// Holds the version number, and its presence tells a scene from a state file.
constexpr const char* kFormatKey = "terrella-scene";

std::string Quoted(std::string_view fileName) { return "\"" + std::string(fileName) + "\""; }

// Adds the closing full stop itself, so `what` is a clause without one. Callers rely on this not
// returning: they go on as if the check had passed.
[[noreturn]] void Refuse(std::string_view fileName, const std::string& what) {
    throw Error("The scene " + Quoted(fileName) + " cannot be opened: " + what + ".");
}

// Line and column (from 1) of the byte at `offset`, as an editor counts them.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column = lineStart == std::string_view::npos ? offset + 1 : offset - lineStart;
    return {line, column};
}

// Reads one field of `object` if it is there; a value of another type is refused by name.
class FieldReader {
public:
    // Keeps a reference to the object and a view of the file name, so both must outlive the
    // reader. The prefix, such as "shows.", puts the path of a nested field into the message.
    FieldReader(const Json& object, std::string_view fileName, std::string prefix)
        : object_(object), fileName_(fileName), prefix_(std::move(prefix)) {}

    void Text(const char* key, std::string& into) const {
        if (const Json* value = Find(key)) {
            if (!value->is_string()) WrongType(key, "a text");
            into = value->get<std::string>();
        }
    }
    void Flag(const char* key, bool& into) const {
        if (const Json* value = Find(key)) {
            if (!value->is_boolean()) WrongType(key, "true or false");
            into = value->get<bool>();
        }
    }
    const Json* Object(const char* key) const {
        const Json* value = Find(key);
        if (value && !value->is_object()) WrongType(key, "an object");
        return value;
    }
    // A null counts as absent and leaves `into` as it was, which is empty in a fresh scene.
    void Pixel(const char* key, std::optional<ScenePixel>& into) const {
        const Json* value = Find(key);
        if (!value || value->is_null()) return;
        const bool pair = value->is_array() && value->size() == 2 && (*value)[0].is_number_integer() &&
                          (*value)[1].is_number_integer();
        if (!pair) WrongType(key, "a pixel [x, y] or null");
        // Read as long long so that the range is tested before the values are narrowed to int; the
        // other way round, a huge number could wrap into range.
        const auto x = (*value)[0].get<long long>(), y = (*value)[1].get<long long>();
        if (x < 0 || y < 0 || x > 1'000'000 || y > 1'000'000) WrongType(key, "a pixel [x, y] or null");
        into = ScenePixel{static_cast<int>(x), static_cast<int>(y)};
    }
    // One of a list's names (compare_state.h).
    template <class Value, std::size_t N>
    void Named(const char* key, const NamedValue<Value> (&names)[N], Value& into) const {
        // A value that is not a text and a text that is not in the list both end as nullopt, so
        // both get the message listing the allowed names.
        if (const Json* value = Find(key)) {
            const std::optional<Value> named =
                value->is_string() ? ValueNamed(names, value->get<std::string>()) : std::nullopt;
            if (!named) WrongType(key, NamesText(names).c_str());
            into = *named;
        }
    }
    void Column(const char* key, int& into) const {
        if (const Json* value = Find(key)) {
            // The type test must come first, because get on a text would throw the library's own
            // exception instead of Error. Both ends are allowed, 0 and kViewWidth; 512.5 is
            // refused as no integer.
            const bool column =
                value->is_number_integer() && value->get<long long>() >= 0 && value->get<long long>() <= kViewWidth;
            if (!column) WrongType(key, ("a column from 0 to " + std::to_string(kViewWidth)).c_str());
            into = value->get<int>();
        }
    }
    [[noreturn]] void WrongType(const char* key, const char* expected) const {
        Refuse(fileName_, "\"" + prefix_ + key + "\" must be " + expected);
    }

private:
    // The pointer leads into the JSON tree and is valid only while that tree stands unchanged.
    const Json* Find(const char* key) const {
        const auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }
    const Json& object_;
    std::string_view fileName_;
    std::string prefix_;
};

// Looks up the table's keys in the file, not the reverse, so an unknown key is passed over without
// an error. Without a "parameters" object the texts stay at their defaults.
void ReadParameterTexts(const FieldReader& scene, std::string_view fileName, ParameterTexts& texts) {
    const Json* parameters = scene.Object("parameters");
    if (!parameters) return;
    const FieldReader reader(*parameters, fileName, "parameters.");
    for (const Parameter& p : kParameters) reader.Text(std::string(KeyOf(p)).c_str(), texts.*p.text);
}

// Percent-encoding of a link's fragment: letters, digits and "-._~" stand; "," and ":"
// too, which a pixel and a time need and a fragment allows.
std::string Encoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Through unsigned char, a byte above 127 gives hex digits from 0 to 15; a negative char
        // would index outside kHex. "é" in UTF-8 becomes "%C3%A9".
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == ',' || c == ':';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

std::string Decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned value = 0;  // unsigned: from_chars would take a "-"
        // Both characters after "%" must be hex digits, which the end pointer proves: "%2D"
        // becomes "-", while "%4x" and a "%" at the end stay as they are. A "+" reads as a space;
        // Encoded writes a real plus as "%2B", so it survives the trip.
        if (text[i] == '%' && i + 2 < text.size() &&
            std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16).ptr == text.data() + i + 3) {
            out += static_cast<char>(value);
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

std::optional<ScenePixel> PixelOf(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    ScenePixel pixel;
    const auto x = std::from_chars(text.data(), text.data() + comma, pixel.x);
    const auto y = std::from_chars(text.data() + comma + 1, text.data() + text.size(), pixel.y);
    // Each number must fill its side of the comma, so "1,x", "1,2,3" and "1," give nothing. The
    // error codes also catch numbers too large for int.
    if (x.ec != std::errc() || x.ptr != text.data() + comma || y.ec != std::errc() ||
        y.ptr != text.data() + text.size() || pixel.x < 0 || pixel.y < 0)
        return std::nullopt;
    return pixel;
}

// Takes the same range as FieldReader::Column, but answers nullopt instead of throwing, so that
// the link reader can report the key and carry on.
std::optional<int> DividerOf(std::string_view text) {
    int column = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), column);
    if (read.ec != std::errc() || read.ptr != text.data() + text.size() || column < 0 || column > kViewWidth)
        return std::nullopt;
    return column;
}

}  // namespace

// The ordered JSON type keeps the keys as inserted, so the version comes first. Empty titles,
// notes and picture names are left out and read back as empty; the parameters are all written,
// even those at their defaults.
std::string WriteScene(const Scene& scene) {
    Json json;
    json[kFormatKey] = kSceneVersion;
    if (!scene.title.empty()) json["title"] = scene.title;
    if (!scene.notes.empty()) json["notes"] = scene.notes;
    Json parameters = Json::object();
    for (const Parameter& p : kParameters) parameters[std::string(KeyOf(p))] = scene.parameters.*p.text;
    json["parameters"] = std::move(parameters);
    if (!scene.texture.empty()) json["texture"] = scene.texture;
    if (!scene.background.empty()) json["background"] = scene.background;
    Json shows = Json::object();
    shows["coverage"] = scene.coverage;
    shows["overlays"] = scene.overlays;
    shows["probe"] = scene.probe ? Json::array({scene.probe->x, scene.probe->y}) : Json(nullptr);
    shows["compare"] = NameOf(kCompareModes, scene.compare.mode);
    shows["divider"] = scene.compare.divider;
    shows["filter"] = NameOf(kTextureFilters, scene.compare.filter);
    json["shows"] = std::move(shows);
    // A text from a link may hold bytes that are no UTF-8: written as U+FFFD, never refused.
    return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

Scene ReadScene(std::string_view text, std::string_view fileName) {
    // Comes before the parse, so an oversized text costs no parsing. Exactly kSceneMaxBytes still
    // passes.
    if (text.size() > kSceneMaxBytes) Refuse(fileName, "it is larger than 1 MiB, and no scene is");
    Json json;
    try {
        json = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& error) {
        // The parser counts the byte after the one it stopped at.
        const auto [line, column] = LineAndColumn(text, error.byte == 0 ? 0 : error.byte - 1);
        Refuse(fileName, "it is not JSON (line " + std::to_string(line) + ", column " + std::to_string(column) + ")");
    }
    // A list or a bare number is valid JSON too, but has no fields to look up.
    if (!json.is_object()) Refuse(fileName, "it holds no scene");
    const FieldReader reader(json, fileName, "");
    Scene scene;
    const auto version = json.find(kFormatKey);
    // Without the version key, both "parameters" and "Eye" are required; otherwise any JSON object
    // would open as a scene full of defaults.
    if (version == json.end()) {
        // A state file written by terrella-render: its parameters, nothing else.
        if (!json.contains("parameters") || !json.contains("Eye")) Refuse(fileName, "it holds no scene");
        ReadParameterTexts(reader, fileName, scene.parameters);
        return scene;
    }
    if (!version->is_number_integer()) reader.WrongType(kFormatKey, "a version number");
    // Checked before the other fields, so a file of another version is refused for its version and
    // not for a field whose type has changed. The comparison is in long long, so a large number is
    // not cut down first.
    if (version->get<long long>() != kSceneVersion)
        Refuse(fileName, "its version " + version->dump() + " is not known here (this program reads version " +
                             std::to_string(kSceneVersion) + ")");
    reader.Text("title", scene.title);
    reader.Text("notes", scene.notes);
    ReadParameterTexts(reader, fileName, scene.parameters);
    reader.Text("texture", scene.texture);
    reader.Text("background", scene.background);
    if (const Json* shows = reader.Object("shows")) {
        const FieldReader shown(*shows, fileName, "shows.");
        shown.Flag("coverage", scene.coverage);
        shown.Flag("overlays", scene.overlays);
        shown.Pixel("probe", scene.probe);
        shown.Named("compare", kCompareModes, scene.compare.mode);
        shown.Column("divider", scene.compare.divider);
        shown.Named("filter", kTextureFilters, scene.compare.filter);
    }
    return scene;
}

std::string SceneFragment(const Scene& scene) {
    const ParameterTexts defaults;
    std::string out;
    const auto add = [&out](std::string_view key, std::string_view value) {
        if (!out.empty()) out += '&';
        out += key;
        out += '=';
        out += Encoded(value);
    };
    // The texts are compared, not their values, so "30.0" travels where the default is "30".
    for (const Parameter& p : kParameters)
        if (scene.parameters.*p.text != defaults.*p.text) add(KeyOf(p), scene.parameters.*p.text);
    if (scene.coverage) add("coverage", "1");
    if (scene.overlays) add("overlays", "1");
    if (scene.probe) add("probe", std::to_string(scene.probe->x) + "," + std::to_string(scene.probe->y));
    const CompareState compareDefaults;
    if (scene.compare.mode != compareDefaults.mode) add("compare", NameOf(kCompareModes, scene.compare.mode));
    if (scene.compare.divider != compareDefaults.divider) add("divider", std::to_string(scene.compare.divider));
    if (scene.compare.filter != compareDefaults.filter) add("filter", NameOf(kTextureFilters, scene.compare.filter));
    if (!scene.title.empty()) add("title", scene.title);
    return out;
}

LinkedScene ReadSceneFragment(std::string_view fragment) {
    if (!fragment.empty() && fragment.front() == '#') fragment.remove_prefix(1);
    LinkedScene linked;
    Scene& scene = linked.scene;
    while (!fragment.empty()) {
        const std::size_t amp = fragment.find('&');
        const std::string_view pair = fragment.substr(0, amp);
        fragment = amp == std::string_view::npos ? std::string_view() : fragment.substr(amp + 1);
        if (pair.empty()) continue;
        const std::size_t eq = pair.find('=');
        // The pair is split before it is decoded, so an encoded "&" or "=" inside a value cannot
        // be taken for a separator. Without "=", substr takes the whole pair as the key.
        const std::string key = Decoded(pair.substr(0, eq));
        // A key without "=" has an empty value. For "coverage" that is not "0", so the bare key
        // switches it on.
        const std::string value = eq == std::string_view::npos ? std::string() : Decoded(pair.substr(eq + 1));
        const auto parameter = std::find_if(std::begin(kParameters), std::end(kParameters),
                                            [&key](const Parameter& p) { return key == KeyOf(p); });
        if (parameter != std::end(kParameters)) {
            scene.parameters.*parameter->text = value;
        } else if (key == "coverage" || key == "overlays") {
            (key == "coverage" ? scene.coverage : scene.overlays) = value != "0";
        } else if (key == "probe" && PixelOf(value)) {
            // Only a readable value enters this branch. For "probe=1,x" the chain falls through to
            // the last else, which lists the key as unknown and leaves the probe as it was;
            // compare, filter and divider work the same way.
            scene.probe = PixelOf(value);
        } else if (key == "compare" && ValueNamed(kCompareModes, value)) {
            scene.compare.mode = *ValueNamed(kCompareModes, value);
        } else if (key == "filter" && ValueNamed(kTextureFilters, value)) {
            scene.compare.filter = *ValueNamed(kTextureFilters, value);
        } else if (key == "divider" && DividerOf(value)) {
            scene.compare.divider = *DividerOf(value);
        } else if (key == "title") {
            scene.title = value;
        } else {
            // Keys are stored decoded, and a key that fails twice is listed twice. When a readable
            // key is repeated, the later value replaces the earlier one.
            linked.unknownKeys.push_back(key);
        }
    }
    return linked;
}

}  // namespace terrella
