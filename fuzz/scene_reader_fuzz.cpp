// The scene reader under libFuzzer: any file text ends in a scene or in the reader's message,
// and a scene read is written and read back as the same scene; any link's fragment likewise.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "numeric/error.h"
#include "view/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const terrella::Scene scene = terrella::ReadScene(text, "fuzz.terrella");
        if (!(terrella::ReadScene(terrella::WriteScene(scene), "again.terrella") == scene)) std::abort();
    } catch (const terrella::Error&) {}
    const terrella::LinkedScene linked = terrella::ReadSceneFragment(text);
    if (!(terrella::ReadSceneFragment(terrella::SceneFragment(linked.scene)).scene.parameters ==
          linked.scene.parameters))
        std::abort();
    return 0;
}
