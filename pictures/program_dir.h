#pragma once
// The program's own directory, where the sample pictures are fetched to and loaded from.
#include <string>
#include <string_view>

namespace terrella {

// The two ways of writing a path: "/" on this system, "\" and ":" on Windows.
enum class PathStyle { Posix, Windows };

// The directory of `programPath` with exactly one final separator: the text up to and
// including the last separator, a final separator dropped unless it follows another one
// (or ":" on Windows) so that a root keeps its own, then one appended when missing.
std::string ProgramDirOf(std::string_view programPath, PathStyle style = PathStyle::Posix);

// The full path of the running program's own file, links resolved (/proc/self/exe); empty
// when the system does not say.
std::string ProgramFilePath();

// Set once at start by SetDraw3D; ends in "/".
extern std::string ProgramDir;

}  // namespace terrella
