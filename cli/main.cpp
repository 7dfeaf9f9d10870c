// terrella-render: renders one view of the globe headless. No Qt: the core, the picture files
// of pictures/ (libpng) and the C++ library are all it needs, so it starts in a few
// milliseconds.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cli/frame_run.h"
#include "cli/options.h"
#include "cli/render_run.h"
#include "pictures/picture_folders.h"
#include "pictures/program_dir.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);

    terrella::cli::Options options;
    std::string error;
    const terrella::PictureFolders pictures =
        terrella::PictureFoldersOf(terrella::ProgramDirOf(terrella::ProgramFilePath()));
    switch (terrella::cli::ParseArguments(arguments, pictures, options, error)) {
        case terrella::cli::Parsed::Help: std::fputs(terrella::cli::UsageText().c_str(), stdout); return 0;
        case terrella::cli::Parsed::Version: std::fputs(terrella::cli::VersionText().c_str(), stdout); return 0;
        case terrella::cli::Parsed::UsageError:
            std::fprintf(stderr, "terrella-render: %s\nTry 'terrella-render --help'.\n", error.c_str());
            return 2;
        case terrella::cli::Parsed::Run: break;
    }
    if (!options.saveScene.empty()) {
        try {
            terrella::cli::SaveSceneFile(options);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "terrella-render: %s\n", e.what());
            return 1;
        }
    }
    if (terrella::cli::AsksForFrames(options)) return terrella::cli::RunFrames(options, stderr);
    return terrella::cli::RunRender(options, stderr);
}
