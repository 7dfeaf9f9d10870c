#pragma once
// A lesson: a few steps through one idea, each a short text, a scene the view opens on, and
// perhaps a question whose answer opens on a click. Written by a teacher as a Markdown file
// (CommonMark); read here, once, for every front end, which shows a step's text as the HTML
// made here.
//
// The format:
//   # The lesson's title                      (one first-level heading, first)
//   Any text before the first step: the lesson's introduction.
//   ## A step's title                         (a second-level heading, or a rule "---",
//                                              begins a step)
//   The step's text. A figure the program computes is written [[name|575,544]]: shown as
//   the figure, and held by the tests to the named computation for the step's scene.
//   ```terrella                               (the step's scene, inline: a scene file's JSON,
//   { "terrella-scene": 1, "parameters": {...},   what the view shows in its "shows")
//     "shows": {"coverage": true, "compare": "divided"} }
//   ```
//   Scene: holes.terrella                     (or a scene file beside the lesson)
//   Question: Why ...?                        (optional; a paragraph so begun, and the
//   Answer: Because ...                        paragraphs after it up to "Answer:", which
//                                              runs to the step's end)
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "view/scene.h"

namespace terrella {

// A lesson is a few pages of text; a larger file is not one.
inline constexpr std::size_t kLessonMaxBytes = 1024 * 1024;
inline constexpr const char* kLessonExtension = ".md";

// A figure a step quotes: the computation's name and the figure as written.
struct LessonFigure {
    std::string name;
    std::string text;
    int line = 0;  // in the lesson file, from 1
};

struct LessonStep {
    int line = 0;              // where the step begins in the lesson file, from 1
    std::string title;         // plain text; empty for a step begun by a rule
    std::string html;          // the step's text as HTML
    std::string sceneFile;     // a scene file beside the lesson; empty when the scene is inline
    Scene scene;               // the inline scene, or the file's once ReadStepScene has read it
    std::string questionHtml;  // empty: the step asks nothing
    std::string answerHtml;
    std::vector<LessonFigure> figures;
};

struct Lesson {
    std::string title;  // plain text
    std::string introductionHtml;
    std::vector<LessonStep> steps;
};

// The lesson in `text`, read from `fileName` (named in every message). Raises Error naming
// the file and the line that is wrong: no title, no steps, a step with no scene or two, a
// scene that is not one, a question with no answer, a figure with no value, a text over
// kLessonMaxBytes. A step's scene file is named, not read: see ReadStepScene.
Lesson ReadLesson(std::string_view text, std::string_view fileName);

// A step's scene file, whose text is `text`, into `step`; raises the scene reader's message
// naming `fileName`, and then `step` is as it was.
void ReadStepScene(LessonStep& step, std::string_view text, std::string_view fileName);

}  // namespace terrella
