// Every seed of the lesson reader's fuzzer, and every input it ever failed on, read as the
// fuzzer reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/lesson_checks.h"
#include "numeric/error.h"

namespace terrella {
namespace {

TEST(LessonCorpus, EveryInputEndsInASoundLessonOrAMessage) {
    int lessons = 0, refused = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TERRELLA_FUZZ_DIR "/lesson_corpus")) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(file), {}};
        try {
            EXPECT_EQ(LessonProblem(ReadLesson(text, "seed.md")), "") << entry.path();
            ++lessons;
        } catch (const Error& error) {
            EXPECT_NE(std::string(error.what()).find("\"seed.md"), std::string::npos) << error.what();
            ++refused;
        }
    }
    // The seeds hold good lessons and bad ones: both paths ran.
    EXPECT_GT(lessons, 0);
    EXPECT_GT(refused, 0);
}

TEST(LessonCorpus, TheCheckFindsWhatItLooksFor) {
    // The check itself, on HTML the reader must never make.
    for (const char* bad : {"<script>x</script>", "<a href=\"javascript:x\">y</a>", "<p onclick=\"x\">", "<img src=x>",
                            "<a href=\"x\" onmouseover=\"y\">"})
        EXPECT_NE(UnsafeTag(bad), "") << bad;
    EXPECT_EQ(UnsafeTag("<p>a &lt;b&gt; <strong class=\"figure\">2</strong> <a href=\"https://x\">y</a></p>"), "");
}

}  // namespace
}  // namespace terrella
