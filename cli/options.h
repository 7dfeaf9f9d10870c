#pragma once
// The command line of terrella-render.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pictures/picture_folders.h"
#include "view/compare_state.h"
#include "view/parameters.h"
#include "view/sun.h"
#include "view/vector.h"
#include "view/view_size.h"

namespace terrella::cli {

struct Options {
    std::string texture;         // default: EarthMap.bmp where the program finds its pictures
    std::string background;      // default: Conus.bmp there
    std::string shippedTexture;  // those defaults, which a scene file leaves unnamed
    std::string shippedBackground;
    std::string output;               // required: .bmp or .png
    std::string state;                // optional JSON file
    ParameterTexts parameters;        // the panel's texts, defaults as on the panel
    std::vector<ScreenPoint> probes;  // --probe X,Y: pixels whose writes go into the state
    std::string coverage;             // optional coverage map: .bmp or .png
    std::string saveScene;            // optional: the view as a scene file (.terrella)
    // The picture written to `output`: the pass's (forward) or the inverse mapping's.
    Mapping mapping = Mapping::Forward;
    // The inverse mapping's filter and the divider of the divided picture; the mode is
    // "divided" once --compare is given, and travels with a scene.
    CompareState compare;
    std::string compareOutput;  // optional divided picture: .bmp or .png
    bool quiet = false;

    // Frames: frame k of `frames` turns the horizontal view and light angles by
    // (turnView * k) / frames and (turnLight * k) / frames degrees. With more than one frame
    // `output` is a name pattern with one integer field (FrameFileName).
    int frames = 1;
    bool framesGiven = false;  // --frames was on the command line
    double turnView = 0;
    double turnLight = 0;
    std::string animation;  // optional: .webp or .gif, every frame in one looping picture
    double fps = 25;

    // The light from the Sun at this moment (--sun; "now" is read when the options are).
    std::optional<UtcTime> sun;
    // The view from above this point of the map, degrees (--look-at LAT,LON).
    struct LookAt {
        double latitude, longitude;
    };
    std::optional<LookAt> lookAt;
};

// The file name of frame `index` from a pattern that FrameFileName accepted.
std::string FrameFileName(const std::string& pattern, int index);

// The pattern holds exactly one printf integer field (%d, %i or %u with flags "-+ 0", a width
// and a precision of at most two digits each) and any number of "%%".
bool IsFramePattern(std::string_view pattern);

enum class Parsed { Run, Help, Version, UsageError };

// `arguments` without the program's name; the default pictures are looked for in `pictures`.
// On a usage error `error` says what is wrong.
Parsed ParseArguments(const std::vector<std::string>& arguments, const PictureFolders& pictures, Options& options,
                      std::string& error);

std::string UsageText();
std::string VersionText();

}  // namespace terrella::cli
