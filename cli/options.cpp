/*
 * Turns the command line into an Options value or a message about what is wrong with it, and
 * writes the help and version texts. One table drives both the reading and --help: a row joins an
 * option's names and help to a function that checks the value and stores it. ParseArguments sets
 * the defaults, calls those functions in the order typed, so that a later option can override an
 * earlier one, and only then checks the rules that join several options. Frame name patterns are
 * checked and filled in here too, and the check must come first, because the pattern serves as a
 * printf format.
 */
#include "cli/options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>

#include "cli/animation.h"
#include "numeric/error.h"
#include "numeric/number_text.h"
#include "pictures/picture_file.h"
#include "pictures/whole_file.h"
#include "view/parameter_table.h"
#include "view/scene.h"

namespace terrella::cli {
namespace {

// ReadFrames accepts at most six digits, just enough for this limit; a limit above 999999 needs
// that length raised as well.
constexpr int kMostFrames = 100000;
// Keeps the width and the precision of a frame pattern's field at 99 or less, and so the length of
// the names made from it within bounds.
constexpr int kMostFieldDigits = 2;
// Where the explanations of --help begin.
constexpr std::size_t kHelpColumn = 25;

// A number as the panel reads it, when the whole text is one. A number too large for a
// double is none: the render would stop at it with "Floating point overflow".
std::optional<double> Number(std::string_view text) {
    // A text that is no number and a number that makes the reader throw end alike, as an empty
    // optional, so the callers have one case to report.
    try {
        const NumberReading reading = TextToNumber(text);
        if (reading.valid) return reading.value;
    } catch (const Error&) {}
    return std::nullopt;
}

// There is always at least one part, and empty parts are kept: "" gives one empty text and "40,"
// gives "40" and "". Callers that want a pair therefore check for exactly two.
std::vector<std::string> SplitAtCommas(std::string_view text) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        // On the last part `comma` is npos, and the huge count that results is cut by substr to
        // what is left of the text.
        parts.emplace_back(text.substr(start, comma - start));
        if (comma == std::string_view::npos) return parts;
        start = comma + 1;
    }
}

// The text without blanks at either end: ASCII white space and the Unicode spaces in UTF-8
// (a no-break space pasted from a document).
std::string_view Trimmed(std::string_view text) {
    static constexpr std::string_view kBlanks[] = {" ",      "\t",     "\n",     "\v",     "\f",     "\r",     "\u0085",
                                                   "\u00a0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004",
                                                   "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200a", "\u2028",
                                                   "\u2029", "\u202f", "\u205f", "\u3000"};
    // A pass over the list can uncover a blank that stands earlier in it, as a space behind a
    // no-break space, so the passes repeat until one removes nothing.
    for (bool trimmed = true; trimmed && !text.empty();) {
        trimmed = false;
        for (const std::string_view blank : kBlanks) {
            if (text.starts_with(blank)) {
                // The blanks beyond ASCII take two or three bytes in UTF-8, so the whole sequence
                // goes and not a single character.
                text.remove_prefix(blank.size());
                trimmed = true;
            }
            if (text.ends_with(blank)) {
                text.remove_suffix(blank.size());
                trimmed = true;
            }
        }
    }
    return text;
}

// A whole number in int's range, with an optional sign and blanks around it.
std::optional<int> WholeNumber(std::string_view text) {
    text = Trimmed(text);
    // from_chars takes a minus sign but no plus, so the plus is removed here. Without the check
    // after it "+-5" would be read as -5.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return std::nullopt;
    }
    int number = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Stopping short of the end refuses "12x", and the error code covers an empty text and a
    // number beyond int's range.
    if (failure != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

// "X,Y" with 0 <= X < kViewWidth and 0 <= Y < kViewHeight.
std::optional<ScreenPoint> Pixel(std::string_view text) {
    const std::vector<std::string> parts = SplitAtCommas(text);
    if (parts.size() != 2) return std::nullopt;
    // WholeNumber drops the blanks around each part, so "3, 4" is the pixel (3, 4).
    const std::optional<int> x = WholeNumber(parts[0]), y = WholeNumber(parts[1]);
    if (!x || !y || *x < 0 || *x >= kViewWidth || *y < 0 || *y >= kViewHeight) return std::nullopt;
    return ScreenPoint{*x, *y};
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string NotANumber(const std::string& name, const std::string& value) {
    return "option " + name + ": " + Quoted(value) + " is not a valid number";
}

// Reads an option's value into the options; returns what is wrong with the value, or ""
// when nothing is. `name` is the option as typed.
using ReadValue = std::function<std::string(const std::string& name, const std::string& value, Options& options)>;

// The rows are filled by position, so a new field belongs at the end with a default, or the
// existing rows must all change. `read` may be null only in a row whose outcome is not Run, since
// ParseArguments returns before it would call it.
struct OptionRow {
    std::string name;              // --name
    std::string shortName;         // -n, or "" when the option has none
    std::string argument;          // what --help calls its value; "" when it takes none
    std::string help;              // its lines in --help, without their indent
    ReadValue read;                // for an option without a value: sets what it stands for
    Parsed outcome = Parsed::Run;  // --help and --version end the reading at once
    bool newGroup = false;         // --help leaves a blank line before it
};

// Takes a pointer to the member to fill, so one function serves all the options that only store a
// file name. The ending of the name is not looked at here but in CombinationError.
ReadValue FileName(std::string Options::*file) {
    return [file](const std::string& name, const std::string& value, Options& options) {
        if (value.empty()) return "option " + name + " needs a file name";
        options.*file = value;
        // The lambda's return type is deduced, so each return must give a std::string; a bare ""
        // here would not compile.
        return std::string();
    };
}

// A number of degrees (or anything else) that the panel's rule reads.
ReadValue NumberInto(double Options::*number) {
    return [number](const std::string& name, const std::string& value, Options& options) {
        const std::optional<double> read = Number(value);
        if (!read) return NotANumber(name, value);
        options.*number = *read;
        return std::string();
    };
}

// A parameter keeps its text as typed, as the panel's field would, once the rule accepts it.
ReadValue ParameterText(const Parameter& parameter) {
    // The reference is kept in the table for the rest of the program, so the parameter must be an
    // element of a lasting list such as kParameters and not a local copy.
    return [&parameter](const std::string& name, const std::string& value, Options& options) {
        if (!Number(value)) return NotANumber(name, value);
        // The number just read is dropped: it served only to refuse a bad text, and the text is
        // what later steps read.
        options.parameters.*parameter.text = value;
        return std::string();
    };
}

std::string ReadFrames(const std::string&, const std::string& value, Options& options) {
    // Only digits pass, without sign or blanks, and the length limit keeps std::stoi within int:
    // six digits are at most 999999.
    bool whole = !value.empty() && value.size() <= 6;
    for (const char c : value) whole = whole && c >= '0' && c <= '9';
    // A text that is not whole becomes 0, which the range check below refuses with the same
    // message as a typed 0.
    const int frames = whole ? std::stoi(value) : 0;
    if (frames < 1 || frames > kMostFrames)
        return "option --frames: " + Quoted(value) + " is not a whole number from 1 to " + std::to_string(kMostFrames);
    options.frames = frames;
    // Tells a typed --frames 1 from the default of one frame, which the number alone cannot do.
    options.framesGiven = true;
    return "";
}

std::string ReadFps(const std::string&, const std::string& value, Options& options) {
    const std::optional<double> fps = Number(value);
    // Written as the negation of the accepted range, so that a value that is not a number, for
    // which each comparison is false, is refused too.
    if (!fps || !(*fps > 0 && *fps <= 50))
        return "option --fps: " + Quoted(value) + " is not a rate above 0 and at most 50";
    options.fps = *fps;
    return "";
}

std::string ReadSun(const std::string&, const std::string& value, Options& options) {
    // The clock is read once, while the options are read, so every frame of the run gets the same
    // moment for "now".
    if (value == "now")
        options.sun = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
    else
        options.sun = ParseUtcTime(value);
    if (!options.sun)
        return "option --sun: " + Quoted(value) + " is not a UTC time such as 2026-06-21T12:00:00Z, or now";
    return "";
}

std::string ReadLookAt(const std::string&, const std::string& value, Options& options) {
    const std::vector<std::string> parts = SplitAtCommas(value);
    // With a number of parts other than two nothing is read, and both optionals stay empty for the
    // one message below.
    const std::optional<double> latitude = parts.size() == 2 ? Number(parts[0]) : std::nullopt;
    const std::optional<double> longitude = parts.size() == 2 ? Number(parts[1]) : std::nullopt;
    if (!latitude || !longitude) return "option --look-at: " + Quoted(value) + " is not LAT,LON in degrees";
    // The poles themselves are allowed. The longitude has no such limit: 250 is taken as it is,
    // and stands for the same meridian as -110.
    if (std::fabs(*latitude) > 90) return "option --look-at: latitude " + parts[0] + " is outside [-90, 90]";
    options.lookAt = Options::LookAt{*latitude, *longitude};
    return "";
}

// A scene's texts and pictures in place of what the options before it said; the options after
// it override them. A picture the scene does not name stays as it is (the shipped one unless
// an earlier option named another).
std::string ReadSceneFile(const std::string&, const std::string& value, Options& options) {
    if (value.empty()) return "option --scene needs a file name";
    try {
        const FileContents bytes(value);
        // The reader refuses a text over its limit by its size, so no more is needed.
        const std::size_t size = std::min(bytes.size(), kSceneMaxBytes + 1);
        const Scene scene = ReadScene(std::string_view(reinterpret_cast<const char*>(bytes.data()), size), value);
        // Reached only when the whole scene has been read without an error. The two assignments
        // replace all the parameter texts and the whole comparison state, so a --filter or
        // --divider typed before --scene is lost and one typed after it holds.
        options.parameters = scene.parameters;
        options.compare = scene.compare;
        const std::filesystem::path folder = std::filesystem::path(value).parent_path();
        // A relative name is meant from the scene file's folder and not from the working
        // directory: maps/a.terrella naming earth.bmp gives maps/earth.bmp. An absolute name
        // replaces the folder, as the path's / operator does.
        if (!scene.texture.empty()) options.texture = (folder / scene.texture).string();
        if (!scene.background.empty()) options.background = (folder / scene.background).string();
    } catch (const Error& error) {
        return error.what();
    }
    return "";
}

std::string ReadProbe(const std::string&, const std::string& value, Options& options) {
    const std::optional<ScreenPoint> pixel = Pixel(value);
    if (!pixel)
        return "option --probe: " + Quoted(value) + " is not a pixel X,Y of the " + std::to_string(kViewWidth) + " x " +
               std::to_string(kViewHeight) + " view";
    // Probes add up over repeated options, where other options keep the last value.
    options.probes.push_back(*pixel);
    return "";
}

// One of a list's names (compare_state.h) into the options.
template <class Value, std::size_t N>
ReadValue NameInto(const NamedValue<Value> (&names)[N], std::function<Value&(Options&)> into) {
    // The list is held by reference and must outlive the table. `into` has to return a reference
    // to the member itself, which is why the lambdas passed in spell out their return type:
    // without it they would return a copy, and the assignment would not reach the options.
    return [&names, into](const std::string& name, const std::string& value, Options& options) {
        const std::optional<Value> named = ValueNamed(names, value);
        if (!named) return "option " + name + ": " + Quoted(value) + " is not " + NamesText(names);
        into(options) = *named;
        return std::string();
    };
}

std::string ReadCompare(const std::string& name, const std::string& value, Options& options) {
    if (value.empty()) return "option " + name + " needs a file name";
    options.compareOutput = value;
    // Asking for the divided picture also switches the mode, so that the comparison state agrees
    // with the file to be written.
    options.compare.mode = CompareMode::Divided;
    return "";
}

std::string ReadDivider(const std::string&, const std::string& value, Options& options) {
    const std::optional<int> column = WholeNumber(value);
    // Both ends are allowed, one more value than there are columns: 0 makes the whole picture
    // inverse and kViewWidth makes it all forward.
    if (!column || *column < 0 || *column > kViewWidth)
        return "option --divider: " + Quoted(value) + " is not a column from 0 to " + std::to_string(kViewWidth);
    options.compare.divider = *column;
    return "";
}

// Every option, in the order of --help.
const std::vector<OptionRow>& OptionTable() {
    // Built once, at the first call, and never changed afterwards, so the pointers that RowNamed
    // gives out stay good.
    static const std::vector<OptionRow> table = [] {
        std::vector<OptionRow> rows = {
            {"--output", "-o", "FILE",
             "the picture to write: a 24-bit .bmp or a .png (required);\n"
             "written only when the render succeeds",
             FileName(&Options::output)},
            {"--texture", "", "FILE",
             "texture picture (default: EarthMap.bmp beside the program, else\n"
             "in the user's or the installed picture folder)",
             FileName(&Options::texture)},
            {"--background", "", "FILE", "background picture (default: Conus.bmp, looked for so too)",
             FileName(&Options::background)},
        };
        // The parameters' options come from the same table as the parameters themselves, so a new
        // one there appears in the reading and in --help without a change here.
        for (const Parameter& parameter : kParameters) {
            std::string help = parameter.meaning + std::string(" (default ") + parameter.defaultText + ")";
            if (parameter.field == &TDraw3D::Y1) help += "; the upper one is derived";
            rows.push_back({parameter.option, "", "N", help, ParameterText(parameter)});
        }
        const std::vector<OptionRow> more = {
            {"--state", "", "FILE",
             "write the view state and the counts as JSON, also when the\n"
             "render fails",
             FileName(&Options::state)},
            {"--scene", "", "FILE",
             "the texts and pictures of a scene file (.terrella) or of a state\n"
             "file; options after it override them",
             ReadSceneFile},
            {"--save-scene", "", "FILE", "also write the view as a scene file (.terrella)",
             FileName(&Options::saveScene)},
            {"--frames", "", "N",
             "render N frames (default 1); with N above 1, -o is a name\n"
             "pattern with one integer field, such as frames/globe%04d.png",
             ReadFrames, Parsed::Run, true},
            {"--turn-view", "", "DEG", "frame k adds (DEG * k) / N to the horizontal view angle",
             NumberInto(&Options::turnView)},
            {"--turn-light", "", "DEG", "frame k adds (DEG * k) / N to the horizontal light angle",
             NumberInto(&Options::turnLight)},
            {"--animation", "", "FILE",
             "also write every frame into one looping .webp (lossless) or\n"
             ".gif (256 colours a frame)",
             FileName(&Options::animation)},
            {"--fps", "", "N", "frames a second of the animation (default 25, at most 50)", ReadFps},
            {"--sun", "", "TIME",
             "light from the Sun at TIME, UTC, such as 2026-06-21T12:00:00Z,\n"
             "or now; not with --alfa-light or --beta-light",
             ReadSun},
            {"--look-at", "", "LAT,LON",
             "the view from above that point of the map, degrees (north and\n"
             "east positive); not with --alfa-view or --beta-view",
             ReadLookAt},
            {"--probe", "", "X,Y",
             "add to the state every texel written to pixel (X, Y), in\n"
             "sweep order, with the numbers that coloured it (repeatable)",
             ReadProbe},
            {"--coverage", "", "FILE",
             "write the coverage map: how many texels each pixel got, holes\n"
             "in red (.bmp or .png); the state gains its figures",
             FileName(&Options::coverage)},
            {"--mapping", "", "WAY",
             "the picture written: forward (texel to pixel, as \"Start\"; the\n"
             "default) or inverse (pixel to texel)",
             NameInto<Mapping>(kMappings, [](Options& o) -> Mapping& { return o.mapping; }), Parsed::Run, true},
            {"--filter", "", "KIND", "the inverse mapping's texels: nearest (default) or bilinear",
             NameInto<TextureFilter>(kTextureFilters, [](Options& o) -> TextureFilter& { return o.compare.filter; })},
            {"--compare", "", "FILE",
             "also write the divided picture: forward left of the divider,\n"
             "inverse from it on (.bmp or .png)",
             ReadCompare},
            {"--divider", "", "COLUMN",
             "the divided picture's first inverse column, 0 to " + std::to_string(kViewWidth) + "\n(default " +
                 std::to_string(CompareState{}.divider) + ")",
             ReadDivider},
            {"--quiet", "-q", "", "no progress bar",
             [](const std::string&, const std::string&, Options& options) {
                 options.quiet = true;
                 return std::string();
             }},
            {"--help", "-h", "", "this text", nullptr, Parsed::Help},
            {"--version", "", "", "the program's version", nullptr, Parsed::Version},
        };
        rows.insert(rows.end(), more.begin(), more.end());
        return rows;
    }();
    return table;
}

const OptionRow* RowNamed(const std::string& name) {
    // The test for an empty short name matters: without it an empty argument would match the first
    // row that has no short name and pass for --texture.
    for (const OptionRow& row : OptionTable())
        if (name == row.name || (!row.shortName.empty() && name == row.shortName)) return &row;
    return nullptr;
}

using Given = std::set<std::string>;

// The rules that join two options or more, in the order in which they are checked; returns
// the first one broken, or "".
std::string CombinationError(const Options& options, const Given& given) {
    // The order decides which message a command line with several mistakes gets, and some checks
    // lean on earlier ones.
    if (options.output.empty()) return "the output file is required (-o FILE.bmp or FILE.png)";
    if (options.frames > 1 && !IsFramePattern(options.output))
        return "with more than one frame the output must be a name pattern with one integer field, "
               "such as frames/globe%04d.png: " +
               options.output;
    // The ending is checked on a name as it will be written, here that of frame 0. FrameFileName
    // may be called because the rule above has just accepted the pattern; with one frame the name
    // is taken as typed.
    const std::string firstOutput = options.frames > 1 ? FrameFileName(options.output, 0) : options.output;
    if (!IsSavablePictureName(firstOutput)) return "the output file must end in .bmp or .png: " + options.output;
    // `given` holds the names as they were typed, so a rule about an option that has a short form
    // would have to ask for both spellings.
    const auto has = [&](const std::string& option) { return given.contains(option); };
    // An angle given twice, by its own option and by the Sun or the point looked at.
    for (const auto& [option, with, withAlso] :
         {std::array<std::string, 3>{"--sun", ParameterNamed("AlfaLight").option, ParameterNamed("BetaLight").option},
          std::array<std::string, 3>{"--look-at", ParameterNamed("AlfaView").option,
                                     ParameterNamed("BetaView").option}})
        if (has(option) && (has(with) || has(withAlso)))
            return option + " cannot be used with " + with + " or " + withAlso;
    // The pairs are checked in this order and chain: --fps needs --animation, which needs
    // --frames. With --fps and --animation alone the message is therefore about --frames.
    for (const auto& [option, needed] : {std::pair<std::string, std::string>{"--turn-view", "--frames"},
                                         {"--turn-light", "--frames"},
                                         {"--animation", "--frames"},
                                         {"--fps", "--animation"}})
        if (has(option) && !has(needed)) return option + " needs " + needed;
    if (!options.coverage.empty() && !IsSavablePictureName(options.coverage))
        return "the coverage file must end in .bmp or .png: " + options.coverage;
    // The probes have no output of their own, so without a state file their result would be lost.
    if (!options.probes.empty() && options.state.empty())
        return "option --probe writes into the state file: give --state FILE too";
    // The inspector watches one plain pass.
    for (const std::string option : {"--probe", "--coverage"})
        for (const std::string other : {"--frames", "--sun", "--look-at"})
            if (has(option) && has(other)) return option + " cannot be used with " + other;
    if (!options.compareOutput.empty() && !IsSavablePictureName(options.compareOutput))
        return "the compare file must end in .bmp or .png: " + options.compareOutput;
    // The inverse mapping draws one plain view.
    const bool inverse = options.mapping == Mapping::Inverse;
    for (const std::string other : {"--frames", "--sun", "--look-at"}) {
        // --compare counts as soon as it is typed, but the mapping is judged by its final value:
        // --mapping forward passes, and so does an inverse that a later --mapping forward took
        // back.
        if (has("--compare") && has(other)) return "--compare cannot be used with " + other;
        if (inverse && has(other)) return "--mapping inverse cannot be used with " + other;
    }
    // The probes and the coverage watch the forward pass, which draws the picture written.
    if (inverse)
        for (const std::string option : {"--probe", "--coverage"})
            if (has(option)) return option + " cannot be used with --mapping inverse";
    if (!options.animation.empty() && !AnimationKindOf(options.animation))
        return "the animation must end in .webp or .gif: " + options.animation;
    return "";
}

}  // namespace

// Decides whether a text from the command line may be a printf format for one int. Anything that
// would read another argument or another type is refused: a second field, a star, a length
// modifier, or a conversion other than d, i and u.
bool IsFramePattern(std::string_view pattern) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    int fields = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        // Steps onto the character after the percent sign; for "%%" the loop's own step then
        // passes the second one, and no field is counted.
        if (++i < pattern.size() && pattern[i] == '%') continue;
        while (i < pattern.size() && std::string_view("-+ 0").find(pattern[i]) != std::string_view::npos) ++i;
        // Zeros in front were taken as flags above and do not count as digits: %04d has the width
        // 4, while %100d fails at its third digit.
        for (int digits = 0; i < pattern.size() && isDigit(pattern[i]); ++i)
            if (++digits > kMostFieldDigits) return false;
        if (i < pattern.size() && pattern[i] == '.') {
            ++i;
            for (int digits = 0; i < pattern.size() && isDigit(pattern[i]); ++i)
                if (++digits > kMostFieldDigits) return false;
        }
        // A pattern that ends inside a field fails here, as "g%" does, and so does a length
        // modifier such as the l of %ld. On success the index rests on the conversion letter,
        // which the loop then passes.
        if (i >= pattern.size() || std::string_view("diu").find(pattern[i]) == std::string_view::npos) return false;
        ++fields;
    }
    // None is refused as well as two: without a field each frame would get the same name and
    // overwrite the one before.
    return fields == 1;
}

std::string FrameFileName(const std::string& pattern, int index) {
    // The pattern has passed IsFramePattern: one integer field, so snprintf reads one int.
    const int length = std::snprintf(nullptr, 0, pattern.c_str(), index);
    // The first snprintf writes nothing and returns the length without the closing null, which is
    // the size of the string.
    std::string name(std::size_t(length), '\0');
    // The size given counts the closing null, which lands on the string's own terminator; with the
    // bare size the last character would be cut off.
    std::snprintf(name.data(), name.size() + 1, pattern.c_str(), index);
    return name;
}

// The outcome says what the caller has to do; `error` is of use only with UsageError. The first
// mistake ends the reading, so `options` is complete only when Run is returned.
Parsed ParseArguments(const std::vector<std::string>& arguments, const PictureFolders& pictures, Options& options,
                      std::string& error) {
    // Starts from the defaults whatever the caller passed in, so nothing from an earlier call
    // remains.
    options = Options{};
    options.texture = FindPicture(pictures, "EarthMap.bmp");
    options.background = FindPicture(pictures, "Conus.bmp");
    // Copies of the two default paths, kept because --texture, --background and --scene may
    // overwrite the working ones.
    options.shippedTexture = options.texture;
    options.shippedBackground = options.background;
    Given given;

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        if (name.starts_with("--")) {
            // Only the first "=" divides, so --output=a=b.png gives the file a=b.png. Short names
            // are not divided: -o=x is looked up whole and is unknown.
            if (const std::size_t eq = name.find('='); eq != std::string::npos) {
                value = name.substr(eq + 1);
                name.resize(eq);
            }
        }
        const OptionRow* row = RowNamed(name);
        // Help and version win over whatever follows them, which is not even read, but a mistake
        // typed before them is reported first.
        if (row && row->outcome != Parsed::Run) return row->outcome;
        given.insert(name);
        if (!row) {
            // A lone "-" is no option name and is reported as an unexpected argument, as is an
            // empty one.
            error = name.size() > 1 && name.starts_with('-') ? "unknown option " + name
                                                             : "unexpected argument " + Quoted(name);
            return Parsed::UsageError;
        }
        // An option with a value takes the next argument as it stands, even one that begins
        // with "-" (a negative number).
        if (!row->argument.empty() && !value) {
            if (i + 1 >= arguments.size()) {
                error = "option " + name + " needs a value";
                return Parsed::UsageError;
            }
            // The step past the value keeps the loop from reading it as an option of its own.
            value = arguments[++i];
        }
        // The value is missing here only for an option that takes none; "--output=" arrives as an
        // empty text and is refused by the row's function.
        error = row->read(name, value.value_or(""), options);
        if (!error.empty()) return Parsed::UsageError;
    }
    // Runs after the last argument, so these rules do not depend on the order in which the options
    // were typed.
    error = CombinationError(options, given);
    return error.empty() ? Parsed::Run : Parsed::UsageError;
}

std::string UsageText() {
    std::string text =
        "Usage: terrella-render -o FILE [options]\n"
        "Renders the textured globe headless, as \"Start\" does, into a " +
        std::to_string(kViewWidth) + " x " + std::to_string(kViewHeight) + " picture.\n\n";
    for (const OptionRow& row : OptionTable()) {
        if (row.newGroup) text += "\n";
        std::string usage = row.shortName.empty() ? row.name : row.shortName + ", " + row.name;
        if (!row.argument.empty()) usage += " " + row.argument;
        // With the two blanks put in front the explanations begin at column 25: "-o, --output
        // FILE" has 17 characters and is filled up to 23. A longer usage text still gets one blank
        // after it.
        usage.resize(std::max(usage.size() + 1, kHelpColumn - 2), ' ');
        text += "  " + usage;
        // A line break in the help text is followed by the indent, so the rows can hold their
        // lines without it.
        for (const char c : row.help) text += c == '\n' ? "\n" + std::string(kHelpColumn, ' ') : std::string(1, c);
        text += "\n";
    }
    return text +
           "\n"
           "Numbers use \".\" as the decimal point.\n"
           "\n"
           "Exit status:\n"
           "  0  done\n"
           "  1  the render or a file failed (the message on stderr)\n"
           "  2  a usage error\n";
}

// The parts are joined by the compiler, so TERRELLA_VERSION must be defined as a string literal
// with its quotes.
std::string VersionText() { return "terrella-render " TERRELLA_VERSION "\n"; }

}  // namespace terrella::cli
