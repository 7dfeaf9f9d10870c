// The lesson reader under libFuzzer: any text ends in a lesson or in the reader's message,
// and a lesson read holds what every front end counts on (see lesson_checks.h).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/lesson_checks.h"
#include "numeric/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        if (!terrella::LessonProblem(terrella::ReadLesson(text, "fuzz.md")).empty()) std::abort();
    } catch (const terrella::Error&) {}
    return 0;
}
