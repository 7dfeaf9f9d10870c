/*
 * Tests the lesson reader through its two public functions, on texts held in the code. One good
 * lesson is read and its parts compared, down to the HTML and the line numbers; its second step
 * then takes a scene file's text, good and bad. A table of bad lessons checks the full message
 * each is refused with. Lines are counted from the first character of each text, so a line added
 * to one shifts the numbers expected of it.
 */
#include "lessons/lesson.h"

#include <gtest/gtest.h>

#include <string>

#include "numeric/error.h"

namespace terrella {
namespace {

const char* const kTwoSteps = R"(# Holes and piles

Forward mapping, *texel to pixel*.

## At the defaults

The globe at [[holes|0]] holes.

```terrella
{"terrella-scene": 1, "parameters": {"alfa-view": "30"},
 "shows": {"coverage": true, "probe": [658, 402], "compare": "divided", "divider": 256, "filter": "bilinear"}}
```

Question: How *many* texels land on the pole's pixel?

It is a **pile**.

Answer: A pile of
[[pole-pile|2773]] of them & more.

---

Magnified: see the [rim](https://example.org/a?b=1&c) and [this](javascript:alert(1)) <b>raw</b>.

Scene: magnified.terrella
)";

TEST(LessonReader, ReadsTitleStepsScenesQuestionsAndFigures) {
    const Lesson lesson = ReadLesson(kTwoSteps, "holes.md");
    EXPECT_EQ(lesson.title, "Holes and piles");
    EXPECT_EQ(lesson.introductionHtml, "<p>Forward mapping, <em>texel to pixel</em>.</p>\n");
    ASSERT_EQ(lesson.steps.size(), 2u);

    const LessonStep& first = lesson.steps[0];
    EXPECT_EQ(first.title, "At the defaults");
    EXPECT_EQ(first.line, 5);
    EXPECT_EQ(first.html, "<p>The globe at <strong class=\"figure\">0</strong> holes.</p>\n");
    EXPECT_EQ(first.sceneFile, "");
    EXPECT_EQ(first.scene.parameters.AlfaView, "30");
    EXPECT_TRUE(first.scene.coverage);
    EXPECT_EQ(first.scene.probe, (ScenePixel{658, 402}));
    EXPECT_EQ(first.scene.compare, (CompareState{CompareMode::Divided, 256, TextureFilter::Bilinear}));
    // The paragraph after "Question:" has no prefix of its own and so stays in the question, while
    // the prefix itself is gone.
    EXPECT_EQ(first.questionHtml,
              "<p>How <em>many</em> texels land on the pole's pixel?</p>\n<p>It is a <strong>pile</strong>.</p>\n");
    // The source's line break stays a newline in the HTML, and the bare & is escaped.
    EXPECT_EQ(first.answerHtml, "<p>A pile of\n<strong class=\"figure\">2773</strong> of them &amp; more.</p>\n");
    ASSERT_EQ(first.figures.size(), 2u);
    EXPECT_EQ(first.figures[0].name, "holes");
    EXPECT_EQ(first.figures[0].text, "0");
    EXPECT_EQ(first.figures[0].line, 7);
    EXPECT_EQ(first.figures[1].name, "pole-pile");
    EXPECT_EQ(first.figures[1].text, "2773");
    EXPECT_EQ(first.figures[1].line, 19);

    const LessonStep& second = lesson.steps[1];
    EXPECT_EQ(second.title, "");
    // A rule has no text, so the step takes its line from the paragraph after it.
    EXPECT_EQ(second.line, 23);
    EXPECT_EQ(second.sceneFile, "magnified.terrella");
    // ReadLesson only names the file, so the scene is still the default one.
    EXPECT_EQ(second.scene, Scene{});
    // Raw HTML is text, and only a web link keeps its address.
    EXPECT_EQ(second.html,
              "<p>Magnified: see the <a href=\"https://example.org/a?b=1&amp;c\">rim</a> and <a>this</a> "
              "&lt;b&gt;raw&lt;/b&gt;.</p>\n");
    EXPECT_TRUE(second.questionHtml.empty());
    EXPECT_TRUE(second.figures.empty());
}

TEST(LessonReader, AStepSceneFileIsReadIntoTheStepOrChangesNothing) {
    Lesson lesson = ReadLesson(kTwoSteps, "holes.md");
    LessonStep& step = lesson.steps[1];
    ReadStepScene(step, R"({"terrella-scene": 1, "parameters": {"x1": "-0.5"}, "shows": {"compare": "difference"}})",
                  "magnified.terrella");
    EXPECT_EQ(step.scene.parameters.X1, "-0.5");
    EXPECT_EQ(step.scene.compare.mode, CompareMode::Difference);

    // Copied after a good read, so that the comparison below would also show a scene that a bad
    // text had cleared.
    const LessonStep before = step;
    // A value of the wrong type, an unknown word, and JSON cut short.
    for (const char* bad : {R"({"terrella-scene": 1, "parameters": {"x1": 5}})",
                            R"({"terrella-scene": 1, "shows": {"compare": "sideways"}})", "{"}) {
        EXPECT_THROW(ReadStepScene(step, bad, "magnified.terrella"), Error) << bad;
        EXPECT_EQ(step.scene, before.scene);
    }
}

// One text and the whole message expected for it. The name becomes part of the test's name, so it
// keeps to letters and digits.
struct BadLesson {
    const char* name;
    std::string text;
    std::string message;
};

// The opening shared by the reader's own refusals; "l.md" must be the name the test below gives to
// ReadLesson.
std::string Refused(const char* what) { return std::string("The lesson \"l.md\" cannot be read: ") + what; }

class BadLessons : public testing::TestWithParam<BadLesson> {};

TEST_P(BadLessons, AreRefusedNamingTheFileAndTheLine) {
    try {
        ReadLesson(GetParam().text, "l.md");
        // Without this, a bad lesson that was read with no exception would pass.
        FAIL() << "read";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

const std::string kScene = "```terrella\n{\"terrella-scene\": 1}\n```\n";

INSTANTIATE_TEST_SUITE_P(
    Lesson, BadLessons,
    testing::Values(
        BadLesson{"Empty", "", Refused("line 1: it has no title: begin it with a heading \"# The title\".")},
        BadLesson{"TextBeforeTitle", "\n\nWelcome.\n\n# Title\n",
                  Refused("line 1: it must begin with its title: a heading \"# The title\".")},
        BadLesson{"NoSteps", "# Title\n\nJust words.\n",
                  Refused("line 3: it has no steps: begin each with a heading \"## The step\" or a rule \"---\".")},
        BadLesson{"TwoTitles", "# Title\n\n## One\n\n" + kScene + "\n# Another\n",
                  Refused("line 9: a lesson has one title, and this is a second.")},
        BadLesson{
            "StepWithoutScene", "# Title\n\n## One\n\n" + kScene + "\n## Two\n\nNothing to see.\n",
            Refused("line 9: step 2 names no scene: give it a ```terrella block or a line \"Scene: FILE.terrella\".")},
        BadLesson{
            "RuleStepWithoutScene", "# Title\n\n## One\n\n" + kScene + "\n---\n\nNothing.\n",
            Refused("line 11: step 2 names no scene: give it a ```terrella block or a line \"Scene: FILE.terrella\".")},
        BadLesson{"TwoScenes", "# T\n\n## One\n\n" + kScene + "\nScene: other.terrella\n",
                  Refused("line 9: a step names one scene, and this is a second.")},
        BadLesson{"SceneFileWithoutExtension", "# T\n\n## One\n\nScene: other.json\n",
                  Refused("line 5: \"Scene:\" names a scene file, ending in \".terrella\".")},
        BadLesson{"SceneNotJson", "# T\n\n## One\n\n```terrella\n{\"terrella-scene\": 1,\n  \"title\": oops}\n```\n",
                  "The scene \"l.md, line 6\" cannot be opened: it is not JSON (line 7, column 12)."},
        BadLesson{"SceneWrongType",
                  "# T\n\n## One\n\n```terrella\n{\"terrella-scene\": 1, \"shows\": {\"coverage\": 1}}\n```\n",
                  "The scene \"l.md, line 6\" cannot be opened: \"shows.coverage\" must be true or false."},
        BadLesson{"CompareUnknown",
                  "# T\n\n## One\n\n```terrella\n{\"terrella-scene\": 1, \"shows\": {\"compare\": \"half\"}}\n```\n",
                  "The scene \"l.md, line 6\" cannot be opened: \"shows.compare\" must be off, divided or "
                  "difference."},
        BadLesson{"SceneBeforeSteps", "# T\n\n" + kScene, Refused("line 4: a scene stands before the first step.")},
        BadLesson{"QuestionWithoutAnswer", "# T\n\n## One\n\n" + kScene + "\nQuestion: Why?\n\nBecause.\n",
                  Refused("line 9: the question of step 1 has no answer: a paragraph \"Answer: ...\".")},
        BadLesson{"AnswerWithoutQuestion", "# T\n\n## One\n\n" + kScene + "\nAnswer: Yes.\n",
                  Refused("line 9: an answer with no question before it.")},
        BadLesson{"TwoQuestions", "# T\n\n## One\n\n" + kScene + "\nQuestion: Why?\n\nAnswer: So.\n\nQuestion: And?\n",
                  Refused("line 13: a step asks one question, and this is a second.")},
        BadLesson{"FigureWithoutValue", "# T\n\n## One\n\nThere are [[holes]] holes.\n",
                  Refused("line 5: the figure [[holes]] has no value: write [[holes|the figure]].")},
        BadLesson{"FigureBeforeSteps", "# T\n\nIt has [[holes|3]] holes.\n",
                  Refused("line 3: a figure stands before the first step.")},
        BadLesson{"TooLarge", "# T\n" + std::string(kLessonMaxBytes, ' '),
                  Refused("line 1: it is larger than 1 MiB, and no lesson is.")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace terrella
