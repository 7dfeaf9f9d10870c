// Every seed of the number-rules fuzzer and every input it ever failed on, checked as the
// fuzzer checks it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/number_rules_check.h"

namespace terrella::fuzz {
namespace {

TEST(NumberRulesCorpus, EveryInputAgreesWithTheStatementOfTheRule) {
    std::vector<std::filesystem::path> inputs;
    for (const char* folder : {"number_corpus", "number_regressions"}) {
        const std::filesystem::path dir = std::filesystem::path(TERRELLA_FUZZ_DIR) / folder;
        if (!std::filesystem::exists(dir)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.is_regular_file() && entry.path().filename() != ".gitkeep") inputs.push_back(entry.path());
    }
    ASSERT_GE(inputs.size(), 10u);
    for (const auto& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(CheckNumberRules(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "")
            << input.filename();
    }
}

}  // namespace
}  // namespace terrella::fuzz
