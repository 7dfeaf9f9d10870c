#pragma once
// One headless render: the pictures loaded, the parameters read, the pass run, the picture
// and the state written.
#include <cstdio>
#include <functional>
#include <string>

#include "cli/options.h"
#include "render/render_pass.h"

namespace terrella::cli {

// Returns the exit status: 0 done, 1 an error (its message on `err` after the program's name).
int RunRender(const Options& options, std::FILE* err);

// The state file's text: the view state and the counts, doubles with 17 significant digits;
// `error` is null or the message that ended the run.
std::string StateJson(const TDraw3D& view, const RenderCounts& counts, const std::string& error);

// Writes a file through a temporary one in the same folder and a rename, so that the name
// holds either the whole new file or what it held before. `write` gets the temporary name.
void WriteAtomically(const QString& fileName, const std::function<void(const QString&)>& write);

}  // namespace terrella::cli
