/*
 * Works out a program's directory from its path by text alone, and asks the system where the
 * running program's file is. Neither function calls the other or sets ProgramDir.
 */
#include "pictures/program_dir.h"

#include <filesystem>
#include <system_error>

namespace terrella {

std::string ProgramDir;

std::string ProgramFilePath() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::string ProgramDirOf(std::string_view programPath, PathStyle style) {
    const bool windows = style == PathStyle::Windows;
    const char separator = windows ? '\\' : '/';
    const std::string_view separators = windows ? "\\:" : "/";
    const std::size_t last = programPath.find_last_of(separators);
    std::string dir(last == std::string_view::npos ? std::string_view() : programPath.substr(0, last + 1));
    // Needs two characters before looking at the one in front of the separator; a lone "/" is a
    // root and stays.
    if (dir.size() >= 2 && dir.back() == separator) {
        const char before = dir[dir.size() - 2];
        // A root such as C:\ or a doubled separator keeps its final one.
        if (before != separator && !(windows && before == ':')) dir.pop_back();
    }
    // "terrella" leaves nothing and gives "/".
    if (dir.empty() || dir.back() != separator) dir.push_back(separator);
    return dir;
}

}  // namespace terrella
