#include "pictures/picture_folders.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace terrella {
namespace {

// The installed pictures' folder relative to the program's, as the install lays them out
// (the build derives it from the install directories).
constexpr const char* kInstalledPictures = TERRELLA_INSTALLED_PICTURES;

std::string WithSlash(const std::string& folder) {
    return !folder.empty() && folder.back() == '/' ? folder : folder + '/';
}

// access() rather than the mode bits: it also answers for a read-only mount and for root.
bool CanWrite(const std::string& folder) { return ::access(folder.c_str(), W_OK) == 0; }

bool IsFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool IsFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::string UserPictureFolder() {
    const std::string data = Environment("XDG_DATA_HOME");
    if (!data.empty() && data.front() == '/') return WithSlash(data) + "terrella/";
    return WithSlash(Environment("HOME")) + ".local/share/terrella/";
}

PictureFolders PictureFoldersOf(const std::string& programDir) {
    PictureFolders folders;
    const std::filesystem::path installed = std::filesystem::path(programDir + kInstalledPictures).lexically_normal();
    folders.installed = WithSlash(installed.string());
    if (CanWrite(programDir)) {
        folders.fetch = programDir;
        folders.search = {programDir, folders.installed};
    } else {
        folders.fetch = UserPictureFolder();
        folders.search = {programDir, folders.fetch, folders.installed};
    }
    return folders;
}

std::string FindPicture(const PictureFolders& folders, const std::string& name) {
    for (const std::string& folder : folders.search)
        if (IsFile(folder + name)) return folder + name;
    if (!folders.installed.empty() && IsFolder(folders.installed)) return folders.installed + name;
    return folders.search.empty() ? name : folders.search.front() + name;
}

}  // namespace terrella
