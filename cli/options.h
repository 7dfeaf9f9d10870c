#pragma once
// The command line of terrella-render.
#include <QString>
#include <QStringList>

#include "pictures/picture_folders.h"
#include "view/parameters.h"

namespace terrella::cli {

struct Options {
    QString texture;     // default: EarthMap.bmp where the program finds its pictures
    QString background;  // default: Conus.bmp there
    QString output;      // required: .bmp or .png
    QString state;       // optional JSON file
    ParameterTexts parameters;  // the panel's texts, defaults as on the panel
    bool quiet = false;
};

enum class Parsed { Run, Help, Version, UsageError };

// `arguments` without the program's name; the default pictures are looked for in `pictures`.
// On a usage error `error` says what is wrong.
Parsed ParseArguments(const QStringList& arguments, const PictureFolders& pictures, Options& options, QString& error);

QString UsageText();
QString VersionText();

}  // namespace terrella::cli
