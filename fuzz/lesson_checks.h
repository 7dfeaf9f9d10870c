#pragma once
// What every lesson the reader lets through holds, whatever its text: at least one step; a
// question only with its answer; every figure with its value; and HTML made only of the few
// elements a step's text uses, with no attribute but a web, mail or in-page link, a figure's
// class and a list's start (nothing the page would run). The fuzzer and the replay of its
// corpus both ask it.
#include <regex>
#include <string>
#include <string_view>

#include "lessons/lesson.h"

namespace terrella {

// The first tag of `html` that a step's text may not hold; empty when there is none.
inline std::string UnsafeTag(const std::string& html) {
    static const std::regex allowed(
        "</?(p|em|strong|code|del|u|a|blockquote|ul|ol|li|hr|h[1-6]|pre|br|table|thead|tbody|tr|th|td)"
        "( href=\"(https?://|mailto:|#)[^\"<>]*\"| class=\"figure\"| start=\"[0-9]+\")?>");
    for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        const std::size_t end = html.find('>', at);
        const std::string tag = html.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
        if (!std::regex_match(tag, allowed)) return tag;
    }
    return {};
}

// Empty when the lesson holds all of it; else what it breaks.
inline std::string LessonProblem(const Lesson& lesson) {
    if (lesson.steps.empty()) return "no steps";
    if (const std::string tag = UnsafeTag(lesson.introductionHtml); !tag.empty()) return "unsafe tag " + tag;
    for (const LessonStep& step : lesson.steps) {
        if (step.questionHtml.empty() != step.answerHtml.empty()) return "a question without its answer";
        for (const LessonFigure& figure : step.figures)
            if (figure.text.empty()) return "a figure without its value";
        for (const std::string* html : {&step.html, &step.questionHtml, &step.answerHtml})
            if (const std::string tag = UnsafeTag(*html); !tag.empty()) return "unsafe tag " + tag;
    }
    return {};
}

}  // namespace terrella
