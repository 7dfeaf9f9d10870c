#pragma once
// Where the program finds its sample pictures and where the sample download writes them.
// A build tree (or a program copied into a folder of its own) keeps both beside the
// program; an installed program finds them in its installed data folder and, since it
// cannot write beside itself, fetches into the user's data folder. No Qt.
#include <string>
#include <vector>

namespace terrella {

struct PictureFolders {
    std::string fetch;                // where the sample download writes
    std::vector<std::string> search;  // where a picture is looked for, most preferred first
    std::string installed;            // the pictures installed with the program
};

// The user's own picture folder: $XDG_DATA_HOME/terrella, or ~/.local/share/terrella when
// that is unset (or not an absolute path, which the XDG rules ignore).
std::string UserPictureFolder();

// For a program in `programDir` (ending in "/"): a folder the program can write is where it
// fetches to, and then only it and the installed folder are searched, so that a build-tree
// run never sees the user's pictures. A read-only one sends the fetch to the user's folder,
// which is searched before the installed one. Every folder ends in "/".
PictureFolders PictureFoldersOf(const std::string& programDir);

// The first file called `name` in the search folders. When none holds it: the name in the
// installed folder if that exists (an installed program whose pictures are gone), else in
// the first search folder, so that the loader's message names where it was looked for.
std::string FindPicture(const PictureFolders& folders, const std::string& name);

}  // namespace terrella
