// Every seed of the scene reader's fuzzer, and every input it ever failed on, read as the
// fuzzer reads it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "numeric/error.h"
#include "view/scene.h"

namespace terrella {
namespace {

TEST(SceneCorpus, EveryInputEndsInASceneThatReadsBackOrAMessage) {
    int scenes = 0, refused = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TERRELLA_FUZZ_DIR "/scene_corpus")) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(file), {}};
        try {
            const Scene scene = ReadScene(text, "seed.terrella");
            EXPECT_EQ(ReadScene(WriteScene(scene), "again.terrella"), scene) << entry.path();
            ++scenes;
        } catch (const Error& error) {
            EXPECT_NE(std::string(error.what()).find("\"seed.terrella\""), std::string::npos) << error.what();
            ++refused;
        }
        const LinkedScene linked = ReadSceneFragment(text);
        EXPECT_EQ(ReadSceneFragment(SceneFragment(linked.scene)).scene.parameters, linked.scene.parameters);
    }
    // The seeds hold good scenes and bad ones: both paths ran.
    EXPECT_GT(scenes, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace terrella
