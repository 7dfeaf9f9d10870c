// terrella-render: renders one view of the globe headless.
#include <QCoreApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/frame_run.h"
#include "cli/options.h"
#include "cli/render_run.h"
#include "pictures/picture_file.h"

int main(int argc, char** argv) {
    // No window system: the core application is enough for reading and writing pictures.
    QCoreApplication app(argc, argv);
    terrella::SetPictureAllocationLimit();
    const std::vector<std::string> arguments(argv + 1, argv + argc);

    terrella::cli::Options options;
    std::string error;
    const terrella::PictureFolders pictures =
        terrella::PictureFoldersOf(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    switch (terrella::cli::ParseArguments(arguments, pictures, options, error)) {
        case terrella::cli::Parsed::Help: std::fputs(terrella::cli::UsageText().c_str(), stdout); return 0;
        case terrella::cli::Parsed::Version: std::fputs(terrella::cli::VersionText().c_str(), stdout); return 0;
        case terrella::cli::Parsed::UsageError:
            std::fprintf(stderr, "terrella-render: %s\nTry 'terrella-render --help'.\n", error.c_str());
            return 2;
        case terrella::cli::Parsed::Run: break;
    }
    if (terrella::cli::AsksForFrames(options)) return terrella::cli::RunFrames(options, stderr);
    return terrella::cli::RunRender(options, stderr);
}
