#include "cli/options.h"

#include <chrono>
#include <cstdio>
#include <set>
#include <string>

#include "numeric/error.h"
#include "numeric/number_text.h"
#include "cli/animation.h"
#include "pictures/picture_file.h"

namespace terrella::cli {
namespace {

// The numeric options and the panel field each fills.
struct NumberOption {
    const char* name;
    std::string ParameterTexts::*field;
};
constexpr NumberOption kNumbers[] = {
    {"--x1", &ParameterTexts::X1},
    {"--x2", &ParameterTexts::X2},
    {"--y1", &ParameterTexts::Y1},
    {"--alfa-view", &ParameterTexts::AlfaView},
    {"--beta-view", &ParameterTexts::BetaView},
    {"--distance", &ParameterTexts::D},
    {"--alfa-light", &ParameterTexts::AlfaLight},
    {"--beta-light", &ParameterTexts::BetaLight},
};

// A number as the panel reads it; nullopt when the text is not one.
std::optional<double> Number(const QString& text) {
    try {
        const NumberReading reading = TextToNumber(text.toStdString());
        if (reading.valid) return reading.value;
    } catch (const Error&) {
        // too large for a double
    }
    return std::nullopt;
}

constexpr int kMostFrames = 100000;
constexpr int kMostFieldDigits = 2;

// "X,Y" with 0 <= X < 1024 and 0 <= Y < 768.
bool ParsePixel(const QString& text, ScreenPoint& pixel) {
    const QStringList parts = text.split(u',');
    if (parts.size() != 2) return false;
    bool xOk = false, yOk = false;
    pixel = {parts[0].trimmed().toInt(&xOk), parts[1].trimmed().toInt(&yOk)};
    return xOk && yOk && pixel.X >= 0 && pixel.X < kViewWidth && pixel.Y >= 0 && pixel.Y < kViewHeight;
}

}  // namespace

bool IsFramePattern(const QString& pattern) {
    int fields = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != u'%') continue;
        if (++i < pattern.size() && pattern[i] == u'%') continue;
        while (i < pattern.size() && QStringView(u"-+ 0").contains(pattern[i])) ++i;
        for (int digits = 0; i < pattern.size() && pattern[i].isDigit(); ++i)
            if (++digits > kMostFieldDigits) return false;
        if (i < pattern.size() && pattern[i] == u'.') {
            ++i;
            for (int digits = 0; i < pattern.size() && pattern[i].isDigit(); ++i)
                if (++digits > kMostFieldDigits) return false;
        }
        if (i >= pattern.size() || !QStringView(u"diu").contains(pattern[i])) return false;
        ++fields;
    }
    return fields == 1;
}

QString FrameFileName(const QString& pattern, int index) {
    // The pattern has passed IsFramePattern: one integer field, so snprintf reads one int.
    const QByteArray format = pattern.toUtf8();
    const int length = std::snprintf(nullptr, 0, format.constData(), index);
    QByteArray name(length, '\0');
    std::snprintf(name.data(), std::size_t(length) + 1, format.constData(), index);
    return QString::fromUtf8(name);
}

Parsed ParseArguments(const QStringList& arguments, const PictureFolders& pictures, Options& options, QString& error) {
    options = Options{};
    options.texture = FindPicture(pictures, QStringLiteral("EarthMap.bmp"));
    options.background = FindPicture(pictures, QStringLiteral("Conus.bmp"));
    std::set<QString> given;

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString name = arguments[i];
        QString value;
        bool hasInlineValue = false;
        if (name.startsWith(u"--")) {
            const qsizetype eq = name.indexOf(u'=');
            if (eq > 0) {
                value = name.mid(eq + 1);
                name = name.left(eq);
                hasInlineValue = true;
            }
        }
        if (name == u"-h" || name == u"--help") return Parsed::Help;
        if (name == u"--version") return Parsed::Version;
        given.insert(name);
        if (name == u"-q" || name == u"--quiet") {
            options.quiet = true;
            continue;
        }
        // Every other option takes a value: the next argument as it stands, even one that
        // begins with "-" (a negative number).
        auto takeValue = [&]() -> bool {
            if (hasInlineValue) return true;
            if (i + 1 >= arguments.size()) {
                error = QStringLiteral("option %1 needs a value").arg(name);
                return false;
            }
            value = arguments[++i];
            return true;
        };
        QString* text = nullptr;
        if (name == u"-o" || name == u"--output")
            text = &options.output;
        else if (name == u"--texture")
            text = &options.texture;
        else if (name == u"--background")
            text = &options.background;
        else if (name == u"--state")
            text = &options.state;
        else if (name == u"--animation")
            text = &options.animation;
        else if (name == u"--coverage")
            text = &options.coverage;
        if (name == u"--probe") {
            if (!takeValue()) return Parsed::UsageError;
            ScreenPoint pixel;
            if (!ParsePixel(value, pixel)) {
                error = QStringLiteral("option --probe: \"%1\" is not a pixel X,Y of the 1024 x 768 view").arg(value);
                return Parsed::UsageError;
            }
            options.probes.push_back(pixel);
            continue;
        }
        if (text) {
            if (!takeValue()) return Parsed::UsageError;
            if (value.isEmpty()) {
                error = QStringLiteral("option %1 needs a file name").arg(name);
                return Parsed::UsageError;
            }
            *text = value;
            continue;
        }
        if (name == u"--frames") {
            if (!takeValue()) return Parsed::UsageError;
            bool whole = !value.isEmpty() && value.size() <= 6;
            for (QChar c : value) whole = whole && c >= u'0' && c <= u'9';
            const int frames = whole ? value.toInt() : 0;
            if (frames < 1 || frames > kMostFrames) {
                error = QStringLiteral("option --frames: \"%1\" is not a whole number from 1 to %2")
                            .arg(value)
                            .arg(kMostFrames);
                return Parsed::UsageError;
            }
            options.frames = frames;
            options.framesGiven = true;
            continue;
        }
        if (name == u"--turn-view" || name == u"--turn-light" || name == u"--fps") {
            if (!takeValue()) return Parsed::UsageError;
            const std::optional<double> degrees = Number(value);
            if (!degrees || (name == u"--fps" && !(*degrees > 0 && *degrees <= 50))) {
                error = name == u"--fps"
                            ? QStringLiteral("option --fps: \"%1\" is not a rate above 0 and at most 50").arg(value)
                            : QStringLiteral("option %1: \"%2\" is not a valid number").arg(name, value);
                return Parsed::UsageError;
            }
            (name == u"--fps" ? options.fps : name == u"--turn-view" ? options.turnView : options.turnLight) = *degrees;
            continue;
        }
        if (name == u"--sun") {
            if (!takeValue()) return Parsed::UsageError;
            if (value == u"now")
                options.sun = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
            else
                options.sun = ParseUtcTime(value.toStdString());
            if (!options.sun) {
                error = QStringLiteral("option --sun: \"%1\" is not a UTC time such as 2026-06-21T12:00:00Z, or now")
                            .arg(value);
                return Parsed::UsageError;
            }
            continue;
        }
        if (name == u"--look-at") {
            if (!takeValue()) return Parsed::UsageError;
            const QStringList parts = value.split(u',');
            const std::optional<double> latitude = parts.size() == 2 ? Number(parts[0]) : std::nullopt;
            const std::optional<double> longitude = parts.size() == 2 ? Number(parts[1]) : std::nullopt;
            if (!latitude || !longitude) {
                error = QStringLiteral("option --look-at: \"%1\" is not LAT,LON in degrees").arg(value);
                return Parsed::UsageError;
            }
            options.lookAt = Options::LookAt{*latitude, *longitude};
            continue;
        }
        const NumberOption* number = nullptr;
        for (const NumberOption& n : kNumbers)
            if (name == QLatin1String(n.name)) number = &n;
        if (number) {
            if (!takeValue()) return Parsed::UsageError;
            const std::string typed = value.toStdString();
            bool valid = false;
            try {
                valid = TextToNumber(typed).valid;
            } catch (const Error&) {
                valid = false;  // too large for a double
            }
            if (!valid) {
                error = QStringLiteral("option %1: \"%2\" is not a valid number").arg(name, value);
                return Parsed::UsageError;
            }
            options.parameters.*(number->field) = typed;
            continue;
        }
        if (name.startsWith(u'-') && name.size() > 1)
            error = QStringLiteral("unknown option %1").arg(name);
        else
            error = QStringLiteral("unexpected argument \"%1\"").arg(name);
        return Parsed::UsageError;
    }
    if (options.output.isEmpty()) {
        error = QStringLiteral("the output file is required (-o FILE.bmp or FILE.png)");
        return Parsed::UsageError;
    }
    if (options.frames > 1 && !IsFramePattern(options.output)) {
        error = QStringLiteral(
                    "with more than one frame the output must be a name pattern with one integer field, "
                    "such as frames/globe%04d.png: %1")
                    .arg(options.output);
        return Parsed::UsageError;
    }
    if (!IsSavablePictureName(options.frames > 1 ? FrameFileName(options.output, 0) : options.output)) {
        error = QStringLiteral("the output file must end in .bmp or .png: %1").arg(options.output);
        return Parsed::UsageError;
    }
    const auto conflict = [&](const char* option, const char* with, const char* withAlso) {
        if (!given.count(QLatin1String(option)) ||
            !(given.count(QLatin1String(with)) || given.count(QLatin1String(withAlso))))
            return false;
        error = QStringLiteral("%1 cannot be used with %2 or %3")
                    .arg(QLatin1String(option), QLatin1String(with), QLatin1String(withAlso));
        return true;
    };
    if (conflict("--sun", "--alfa-light", "--beta-light") || conflict("--look-at", "--alfa-view", "--beta-view"))
        return Parsed::UsageError;
    for (const char* option : {"--turn-view", "--turn-light", "--animation"})
        if (given.count(QLatin1String(option)) && !options.framesGiven) {
            error = QStringLiteral("%1 needs --frames").arg(QLatin1String(option));
            return Parsed::UsageError;
        }
    if (given.count(QStringLiteral("--fps")) && options.animation.isEmpty()) {
        error = QStringLiteral("--fps needs --animation");
        return Parsed::UsageError;
    }
    if (!options.coverage.isEmpty() && !IsSavablePictureName(options.coverage)) {
        error = QStringLiteral("the coverage file must end in .bmp or .png: %1").arg(options.coverage);
        return Parsed::UsageError;
    }
    if (!options.probes.empty() && options.state.isEmpty()) {
        error = QStringLiteral("option --probe writes into the state file: give --state FILE too");
        return Parsed::UsageError;
    }
    // The inspector watches one plain pass.
    for (const char* option : {"--probe", "--coverage"})
        for (const char* other : {"--frames", "--sun", "--look-at"})
            if (given.count(QLatin1String(option)) && given.count(QLatin1String(other))) {
                error = QStringLiteral("%1 cannot be used with %2").arg(QLatin1String(option), QLatin1String(other));
                return Parsed::UsageError;
            }
    if (!options.animation.isEmpty() && !AnimationKindOf(options.animation)) {
        error = QStringLiteral("the animation must end in .webp or .gif: %1").arg(options.animation);
        return Parsed::UsageError;
    }
    return Parsed::Run;
}

QString UsageText() {
    return QStringLiteral(
        "Usage: terrella-render -o FILE [options]\n"
        "Renders the textured globe headless, as \"Start\" does, into a 1024 x 768 picture.\n"
        "\n"
        "  -o, --output FILE      the picture to write: a 24-bit .bmp or a .png (required);\n"
        "                         written only when the render succeeds\n"
        "  --texture FILE         texture picture (default: EarthMap.bmp beside the program, else\n"
        "                         in the user's or the installed picture folder)\n"
        "  --background FILE      background picture (default: Conus.bmp, looked for so too)\n"
        "  --x1 N                 left world limit (default -4.5)\n"
        "  --x2 N                 right world limit (default 2.5)\n"
        "  --y1 N                 lower world limit (default -2.5); the upper one is derived\n"
        "  --alfa-view N          horizontal view angle, degrees (default 10)\n"
        "  --beta-view N          vertical view angle, degrees (default 25)\n"
        "  --distance N           eye distance (default 100)\n"
        "  --alfa-light N         horizontal light angle, degrees (default 49)\n"
        "  --beta-light N         vertical light angle, degrees (default 13)\n"
        "  --state FILE           write the view state and the counts as JSON, also when the\n"
        "                         render fails\n"
        "\n"
        "  --frames N             render N frames (default 1); with N above 1, -o is a name\n"
        "                         pattern with one integer field, such as frames/globe%04d.png\n"
        "  --turn-view DEG        frame k adds (DEG * k) / N to the horizontal view angle\n"
        "  --turn-light DEG       frame k adds (DEG * k) / N to the horizontal light angle\n"
        "  --animation FILE       also write every frame into one looping .webp (lossless) or\n"
        "                         .gif (256 colours a frame)\n"
        "  --fps N                frames a second of the animation (default 25, at most 50)\n"
        "  --sun TIME             light from the Sun at TIME, UTC, such as 2026-06-21T12:00:00Z,\n"
        "                         or now; not with --alfa-light or --beta-light\n"
        "  --look-at LAT,LON      the view from above that point of the map, degrees (north and\n"
        "                         east positive); not with --alfa-view or --beta-view\n"
        "  --probe X,Y            add to the state every texel written to pixel (X, Y), in\n"
        "                         sweep order, with the numbers that coloured it (repeatable)\n"
        "  --coverage FILE        write the coverage map: how many texels each pixel got, holes\n"
        "                         in red (.bmp or .png); the state gains its figures\n"
        "  -q, --quiet            no progress bar\n"
        "  -h, --help             this text\n"
        "  --version              the program's version\n"
        "\n"
        "Numbers use \".\" as the decimal point.\n"
        "\n"
        "Exit status:\n"
        "  0  done\n"
        "  1  the render or a file failed (the message on stderr)\n"
        "  2  a usage error\n");
}

QString VersionText() { return QStringLiteral("terrella-render " TERRELLA_VERSION "\n"); }

}  // namespace terrella::cli
