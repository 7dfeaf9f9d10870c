#include "pictures/picture_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace terrella {
namespace {

// The installed pictures' folder relative to the program's, as the install lays them out
// (the build derives it from the install directories).
constexpr const char* kInstalledPictures = TERRELLA_INSTALLED_PICTURES;

QString WithSlash(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

// access() rather than the mode bits: it also answers for a read-only mount and for root.
bool CanWrite(const QString& folder) { return ::access(QFile::encodeName(folder).constData(), W_OK) == 0; }

}  // namespace

QString UserPictureFolder() {
    return WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                     QStringLiteral("/terrella"));
}

PictureFolders PictureFoldersOf(const QString& programDir) {
    PictureFolders folders;
    folders.installed = WithSlash(QDir::cleanPath(programDir + QLatin1String(kInstalledPictures)));
    if (CanWrite(programDir)) {
        folders.fetch = programDir;
        folders.search = {programDir, folders.installed};
    } else {
        folders.fetch = UserPictureFolder();
        folders.search = {programDir, folders.fetch, folders.installed};
    }
    return folders;
}

QString FindPicture(const PictureFolders& folders, const QString& name) {
    for (const QString& folder : folders.search)
        if (QFileInfo(folder + name).isFile()) return folder + name;
    if (!folders.installed.isEmpty() && QFileInfo(folders.installed).isDir()) return folders.installed + name;
    return folders.search.isEmpty() ? name : folders.search.front() + name;
}

}  // namespace terrella
