#pragma once
// A scene: exactly the view on screen, kept as a file (".terrella", JSON) or carried in a
// link. The panel's eight texts as typed, the pictures, and what the view shows beside the
// picture. Every front end reads and writes scenes here, so a file saved by one opens in all.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "view/compare_state.h"
#include "view/parameters.h"

namespace terrella {

// The format version this program writes and reads.
inline constexpr int kSceneVersion = 1;
// A scene is a few hundred bytes; a larger file is not one, and is not read whole.
inline constexpr std::size_t kSceneMaxBytes = 1024 * 1024;
inline constexpr const char* kSceneExtension = ".terrella";

// A pixel of the view, as the inspector probes it.
struct ScenePixel {
    int x = 0;
    int y = 0;
    friend bool operator==(const ScenePixel&, const ScenePixel&) = default;
};

struct Scene {
    ParameterTexts parameters;  // the panel's texts, as typed
    // The pictures' file names, relative to the scene file; empty: the shipped pictures.
    std::string texture;
    std::string background;
    // What the view shows beside the picture.
    bool coverage = false;
    bool overlays = false;
    std::optional<ScenePixel> probe;
    CompareState compare;  // a file without it: off, the divider in the middle, nearest
    std::string title;     // optional; shown to whoever opens it
    std::string notes;

    friend bool operator==(const Scene&, const Scene&) = default;
};

// The scene's JSON text, every field written (the texts exactly as given).
std::string WriteScene(const Scene& scene);

// The scene in `text`, read from the file `fileName` (named in every message). Raises Error
// naming the file, and the line and column or the field, when the text is not JSON, a field
// has the wrong type, the version is unknown or the text is over kSceneMaxBytes. A missing
// parameter keeps the panel's default; keys this program does not know are ignored. A state
// file written by terrella-render's --state opens too: its parameters.
Scene ReadScene(std::string_view text, std::string_view fileName);

// The scene as a link's fragment, readable: "alfa-view=30&beta-view=-20", only the texts
// that differ from the defaults, percent-encoded where a character needs it. The pictures
// cannot travel in a link and are left out.
std::string SceneFragment(const Scene& scene);

// A scene read from a link's fragment (with or without its "#"), and the keys in it that
// this program does not know, in their order, for the page to name.
struct LinkedScene {
    Scene scene;
    std::vector<std::string> unknownKeys;
};
LinkedScene ReadSceneFragment(std::string_view fragment);

}  // namespace terrella
