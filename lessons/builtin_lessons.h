#pragma once
// The lessons shipped with the program, in the order they are offered. Each is the file
// NAME.md in the lessons folder (lessons/builtin/ in the sources, share/terrella/lessons
// installed); a link names one by NAME ("#lesson=holes&step=3").
#include <string>

namespace terrella {

struct BuiltinLesson {
    const char* name;
};

inline constexpr BuiltinLesson kBuiltinLessons[] = {{"pixel"}, {"holes"}, {"light"}, {"projection"}, {"sun"}};

inline std::string LessonFileName(const BuiltinLesson& lesson) { return std::string(lesson.name) + ".md"; }

}  // namespace terrella
