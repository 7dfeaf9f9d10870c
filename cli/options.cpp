#include "cli/options.h"

#include <QFileInfo>

#include <string>

#include "numeric/error.h"
#include "numeric/number_text.h"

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

bool IsPictureOutput(const QString& name) {
    const QString suffix = QFileInfo(name).suffix().toLower();
    return suffix == u"bmp" || suffix == u"png";
}

}  // namespace

Parsed ParseArguments(const QStringList& arguments, const PictureFolders& pictures, Options& options, QString& error) {
    options = Options{};
    options.texture = FindPicture(pictures, QStringLiteral("EarthMap.bmp"));
    options.background = FindPicture(pictures, QStringLiteral("Conus.bmp"));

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
        if (name == u"-o" || name == u"--output") text = &options.output;
        else if (name == u"--texture") text = &options.texture;
        else if (name == u"--background") text = &options.background;
        else if (name == u"--state") text = &options.state;
        if (text) {
            if (!takeValue()) return Parsed::UsageError;
            if (value.isEmpty()) {
                error = QStringLiteral("option %1 needs a file name").arg(name);
                return Parsed::UsageError;
            }
            *text = value;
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
    if (!IsPictureOutput(options.output)) {
        error = QStringLiteral("the output file must end in .bmp or .png: %1").arg(options.output);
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
