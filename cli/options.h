#pragma once
// The command line of terrella-render.
#include <QString>
#include <QStringList>

#include "view/parameters.h"

namespace terrella::cli {

struct Options {
    QString texture;     // default: EarthMap.bmp in the program's directory
    QString background;  // default: Conus.bmp there
    QString output;      // required: .bmp or .png
    QString state;       // optional JSON file
    ParameterTexts parameters;  // the panel's texts, defaults as on the panel
    bool quiet = false;
};

enum class Parsed { Run, Help, Version, UsageError };

// `arguments` without the program's name. On a usage error `error` says what is wrong.
Parsed ParseArguments(const QStringList& arguments, const QString& programDir, Options& options, QString& error);

QString UsageText();
QString VersionText();

}  // namespace terrella::cli
