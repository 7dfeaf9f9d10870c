// libFuzzer entry: the number rules against their independent statement, on every input.
#include <cstdio>
#include <cstdlib>

#include "fuzz/number_rules_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failure = terrella::fuzz::CheckNumberRules(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "number rules: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
