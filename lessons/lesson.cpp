/*
 * Reads one Markdown lesson in a single pass of md4c and gives it back as a title, an introduction
 * and steps. ReadLesson hands md4c callbacks that lead into one LessonBuilder: blocks at the top
 * level change its state, and the rest flows through HtmlWriter into the string that state has
 * chosen. Titles and scene file names are gathered as plain text instead, and an inline scene's
 * JSON goes to ReadStepScene when its block closes. A step is checked when the next begins or in
 * Finish, which must therefore follow md_parse. LineOf keeps the current line for refusals to
 * name.
 */
#include "lessons/lesson.h"

#include <md4c.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "lessons/lesson_html.h"
#include "numeric/error.h"

namespace terrella {
namespace {

constexpr std::string_view kSceneBlock = "terrella";
constexpr std::string_view kScenePrefix = "Scene:";
constexpr std::string_view kQuestionPrefix = "Question:";
constexpr std::string_view kAnswerPrefix = "Answer:";

// The result is a view into the caller's text, so it must be copied before that text changes:
// LeaveTopBlock makes its strings before it clears plain_. A text of blanks alone comes out empty.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n')) text.remove_suffix(1);
    return text;
}

// What a top-level paragraph is, told by its first words.
enum class Paragraph { Text, SceneFile, Question, Answer };

// Reads the parser's events into a lesson: the blocks at the top of the document decide where
// the steps begin and what each block is; everything else is written out as HTML.
class LessonBuilder {
public:
    LessonBuilder(std::string_view text, std::string_view fileName) : text_(text), fileName_(fileName) {}

    // A refusal inside md4c's callbacks is kept here and md4c told to stop, so that no
    // exception crosses its C code (which would leave its buffers unfreed); it is raised
    // once md_parse has returned.
    std::exception_ptr refusal;
    template <class Step>
    int Guarded(Step step) {
        try {
            return step();
        } catch (...) {
            refusal = std::current_exception();
            return 1;
        }
    }

    [[noreturn]] void Refuse(int line, const std::string& what) const {
        throw Error("The lesson \"" + std::string(fileName_) + "\" cannot be read: line " + std::to_string(line) +
                    ": " + what + ".");
    }

    int LineOf(const MD_CHAR* at) {
        // Text the parser made up (a replaced null character) lies outside the lesson.
        if (at < text_.data() || at > text_.data() + text_.size()) return lastLine_;
        const auto offset = static_cast<std::size_t>(at - text_.data());
        if (offset < countedTo_) {
            countedTo_ = 0;
            linesBefore_ = 0;
        }
        linesBefore_ += static_cast<int>(std::count(text_.begin() + countedTo_, text_.begin() + offset, '\n'));
        countedTo_ = offset;
        lastLine_ = linesBefore_ + 1;
        return lastLine_;
    }

    // The document itself is a block, around every other.
    int EnterBlock(MD_BLOCKTYPE type, void* detail) {
        if (type == MD_BLOCK_DOC) return 0;
        ++depth_;
        // Only depth 1 decides structure: a second-level heading, a rule or a terrella code block
        // inside a list or quotation is written as plain HTML, and neither begins a step nor gives
        // a scene.
        if (depth_ == 1) return EnterTopBlock(type, detail);
        if (capture_ == Capture::None) html_.Enter(type, detail);
        return 0;
    }

    int LeaveBlock(MD_BLOCKTYPE type, void* detail) {
        if (type == MD_BLOCK_DOC) return 0;
        --depth_;
        if (depth_ == 0) return LeaveTopBlock(type, detail);
        if (capture_ == Capture::None) html_.Leave(type, detail);
        return 0;
    }

    int EnterSpan(MD_SPANTYPE type, void* detail) {
        // A paragraph that opens with a span has no prefix as its first text, so it is settled as
        // ordinary text now and its <p> goes out before the span's tag: "*Question:* Why?" asks
        // nothing.
        DecideParagraph(nullptr);
        if (type == MD_SPAN_WIKILINK) {
            const auto* link = static_cast<const MD_SPAN_WIKILINK_DETAIL*>(detail);
            figure_ = LessonFigure{std::string(link->target.text, link->target.size), {}, LineOf(link->target.text)};
        }
        if (capture_ == Capture::None) html_.Enter(type, detail);
        return 0;
    }

    int LeaveSpan(MD_SPANTYPE type, void* detail) {
        if (type == MD_SPAN_WIKILINK && figure_) {
            // "[[name]]" alone gives the name as its text: a figure must say its value.
            if (figure_->text.empty() || figure_->text == figure_->name)
                Refuse(figure_->line,
                       "the figure [[" + figure_->name + "]] has no value: write [[" + figure_->name + "|the figure]]");
            // Current() refuses when there is no step yet, so a figure in the title or the
            // introduction ends the reading here.
            Current().figures.push_back(std::move(*figure_));
            figure_.reset();
        }
        if (capture_ == Capture::None) html_.Leave(type, detail);
        return 0;
    }

    int Text(MD_TEXTTYPE type, const MD_CHAR* at, MD_SIZE size) {
        const int line = LineOf(at);
        // The first text after BeginStep settles the step's line. This stands ahead of the scene
        // and capture branches, which return early.
        if (stepLineUnknown_ && !lesson_.steps.empty()) {
            lesson_.steps.back().line = line;
            stepLineUnknown_ = false;
        }
        std::string_view text(at, size);
        if (sceneText_) {
            if (sceneLine_ == 0) sceneLine_ = line;
            sceneText_->append(text);
            return 0;
        }
        // Must come before `text` and capture_ are used below: it may cut a prefix off `text`,
        // leaving "Why?" of "Question: Why?", and turn capture on for a scene's file name. Only
        // normal text can carry a prefix.
        DecideParagraph(type == MD_TEXT_NORMAL ? &text : nullptr);
        if (figure_) figure_->text.append(text);
        if (capture_ != Capture::None) {
            plain_.append(type == MD_TEXT_SOFTBR || type == MD_TEXT_BR ? std::string_view(" ") : text);
            return 0;
        }
        html_.Text(type, text);
        return 0;
    }

    // Called once, after md_parse has read everything: the last step has no successor to set off
    // its check, so EndStep runs here. The lesson is moved out, which leaves the builder spent.
    Lesson Finish() {
        if (!sawTitle_) Refuse(1, "it has no title: begin it with a heading \"# The title\"");
        EndStep();
        if (lesson_.steps.empty())
            Refuse(lastLine_, "it has no steps: begin each with a heading \"## The step\" or a rule \"---\"");
        return std::move(lesson_);
    }

private:
    enum class Capture { None, Title, StepTitle, Paragraph };

    LessonStep& Current() {
        if (lesson_.steps.empty()) Refuse(lastLine_, "a figure stands before the first step");
        return lesson_.steps.back();
    }

    int EnterTopBlock(MD_BLOCKTYPE type, void* detail) {
        const auto* heading = static_cast<const MD_BLOCK_H_DETAIL*>(detail);
        const bool title = type == MD_BLOCK_H && heading->level == 1;
        if (!sawTitle_ && !title) Refuse(lastLine_, "it must begin with its title: a heading \"# The title\"");
        if (title) {
            // Not refused yet, since lastLine_ still belongs to the text before. When the heading
            // closes, its own text has moved lastLine_ on, and LeaveTopBlock can name the
            // heading's line.
            if (sawTitle_ || !lesson_.steps.empty()) titleAgain_ = true;
            capture_ = Capture::Title;
        } else if ((type == MD_BLOCK_H && heading->level == 2) || type == MD_BLOCK_HR) {
            BeginStep(type == MD_BLOCK_H);
        } else if (type == MD_BLOCK_CODE &&
                   Trimmed(HtmlWriter::AttributeText(static_cast<const MD_BLOCK_CODE_DETAIL*>(detail)->lang)) ==
                       kSceneBlock) {
            sceneText_.emplace();
            sceneLine_ = 0;
        } else if (type == MD_BLOCK_P) {
            paragraphUndecided_ = true;  // its first words decide what it is
        } else {
            html_.Enter(type, detail);
        }
        return 0;
    }

    int LeaveTopBlock(MD_BLOCKTYPE type, void* detail) {
        if (capture_ == Capture::Title) {
            if (titleAgain_) Refuse(lastLine_, "a lesson has one title, and this is a second");
            lesson_.title = std::string(Trimmed(plain_));
            sawTitle_ = true;
            html_.Into(&lesson_.introductionHtml);
        } else if (capture_ == Capture::StepTitle) {
            lesson_.steps.back().title = std::string(Trimmed(plain_));
        } else if (capture_ == Capture::Paragraph) {
            SceneFileNamed();
        } else if (sceneText_) {
            InlineScene();
        } else if (type != MD_BLOCK_HR) {
            // If a paragraph closes with no text or span seen, settling it here writes the <p>
            // that the </p> below needs.
            if (paragraphUndecided_) DecideParagraph(nullptr);
            html_.Leave(type, detail);
        }
        capture_ = Capture::None;
        plain_.clear();
        paragraphUndecided_ = false;
        return 0;
    }

    // A paragraph's role, from its first text; the <p> it opens goes where its role says.
    void DecideParagraph(std::string_view* firstText) {
        if (!paragraphUndecided_) return;
        paragraphUndecided_ = false;
        Paragraph role = Paragraph::Text;
        // Before the first step the prefixes mean nothing, and "Question: ..." in the introduction
        // keeps its words. The test also ensures that `step` is not null for any role but Text.
        if (firstText && !lesson_.steps.empty()) {
            for (const auto& [prefix, kind] :
                 {std::pair{kScenePrefix, Paragraph::SceneFile}, std::pair{kQuestionPrefix, Paragraph::Question},
                  std::pair{kAnswerPrefix, Paragraph::Answer}}) {
                if (firstText->substr(0, prefix.size()) == prefix) {
                    role = kind;
                    // The words after the prefix, spaces between them and what follows kept.
                    *firstText = firstText->substr(prefix.size());
                    while (!firstText->empty() && (firstText->front() == ' ' || firstText->front() == '\t'))
                        firstText->remove_prefix(1);
                }
            }
        }
        LessonStep* step = lesson_.steps.empty() ? nullptr : &lesson_.steps.back();
        switch (role) {
            case Paragraph::SceneFile: capture_ = Capture::Paragraph; return;
            case Paragraph::Question:
                if (!step->questionHtml.empty()) Refuse(lastLine_, "a step asks one question, and this is a second");
                questionLine_ = lastLine_;
                // The writer stays on this string, so later paragraphs and lists join the question
                // until "Answer:" or a new step moves it.
                html_.Into(&step->questionHtml);
                break;
            case Paragraph::Answer:
                if (step->questionHtml.empty()) Refuse(lastLine_, "an answer with no question before it");
                if (!step->answerHtml.empty()) Refuse(lastLine_, "a question has one answer, and this is a second");
                html_.Into(&step->answerHtml);
                break;
            case Paragraph::Text: break;
        }
        // Comes after Into, so that the tag lands in the string just chosen. It also makes
        // questionHtml or answerHtml non-empty at once, which the checks above and in EndStep take
        // to mean that one has been given.
        html_.Enter(MD_BLOCK_P, nullptr);
    }

    void BeginStep(bool heading) {
        EndStep();
        LessonStep step;
        step.line = lastLine_;
        lesson_.steps.push_back(std::move(step));
        // push_back may move the steps in memory, so the writer is pointed into the last step anew
        // after each push; a pointer kept from before could dangle.
        html_.Into(&lesson_.steps.back().html);
        if (heading) capture_ = Capture::StepTitle;
        // The step begins where its first text is: its heading's, or after a rule (which has
        // no text of its own) its first paragraph's.
        stepLineUnknown_ = true;
    }

    void EndStep() {
        if (lesson_.steps.empty()) return;
        LessonStep& step = lesson_.steps.back();
        const auto number = std::to_string(lesson_.steps.size());
        if (step.sceneFile.empty() && !hasInlineScene_)
            Refuse(step.line, "step " + number +
                                  " names no scene: give it a ```terrella block or a line \"Scene: FILE.terrella\"");
        if (!step.questionHtml.empty() && step.answerHtml.empty())
            Refuse(questionLine_, "the question of step " + number + " has no answer: a paragraph \"Answer: ...\"");
        // The flag belongs to one step: left set, it would let the next step pass with no scene.
        hasInlineScene_ = false;
    }

    void SceneFileNamed() {
        if (hasInlineScene_ || !lesson_.steps.back().sceneFile.empty())
            Refuse(lastLine_, "a step names one scene, and this is a second");
        const std::string_view name = Trimmed(plain_);
        const std::string_view extension = kSceneExtension;
        // The name must be longer than the extension, so an extension with nothing before it is
        // refused. The size test also keeps the subtraction from wrapping round.
        if (name.size() <= extension.size() || name.substr(name.size() - extension.size()) != extension)
            Refuse(lastLine_, "\"Scene:\" names a scene file, ending in \".terrella\"");
        lesson_.steps.back().sceneFile = std::string(name);
    }

    void InlineScene() {
        // Moving the string out leaves the optional engaged, so it is reset as well; otherwise
        // Text would go on collecting into it and later blocks would be taken for scenes.
        std::string text = std::move(*sceneText_);
        sceneText_.reset();
        if (lesson_.steps.empty()) Refuse(lastLine_, "a scene stands before the first step");
        // Blank lines before the block, so that the scene reader's line numbers are the lesson's.
        const int first = sceneLine_ == 0 ? lastLine_ : sceneLine_;
        if (hasInlineScene_ || !lesson_.steps.back().sceneFile.empty())
            Refuse(first, "a step names one scene, and this is a second");
        text.insert(0, static_cast<std::size_t>(first - 1), '\n');
        // The scene reader's message then names the lesson and the line the block begins on.
        ReadStepScene(lesson_.steps.back(), text, std::string(fileName_) + ", line " + std::to_string(first));
        hasInlineScene_ = true;
    }

    std::string_view text_;
    std::string_view fileName_;
    Lesson lesson_;
    // Declared after lesson_, since it points into it from the start. For the same reason a
    // builder must not be copied: the copy would write into the first one's lesson.
    HtmlWriter html_{&lesson_.introductionHtml};
    int depth_ = 0;
    Capture capture_ = Capture::None;
    std::string plain_;
    bool paragraphUndecided_ = false;
    bool sawTitle_ = false, titleAgain_ = false;
    bool hasInlineScene_ = false;
    bool stepLineUnknown_ = false;
    std::optional<std::string> sceneText_;
    int sceneLine_ = 0, questionLine_ = 0;
    std::optional<LessonFigure> figure_;
    std::size_t countedTo_ = 0;
    int linesBefore_ = 0, lastLine_ = 1;
};

}  // namespace

void ReadStepScene(LessonStep& step, std::string_view text, std::string_view fileName) {
    // ReadScene finishes the whole scene before anything is assigned, so when it raises, the step
    // has not been touched.
    step.scene = ReadScene(text, fileName);
}

Lesson ReadLesson(std::string_view text, std::string_view fileName) {
    LessonBuilder builder(text, fileName);
    // Checked before md_parse, so that the cast of the size to MD_SIZE below cannot cut it short.
    // Exactly kLessonMaxBytes still passes.
    if (text.size() > kLessonMaxBytes) builder.Refuse(1, "it is larger than 1 MiB, and no lesson is");
    MD_PARSER parser{};
    // NOHTML makes raw tags arrive as ordinary text, to be escaped with the rest; WIKILINKS gives
    // the [[name|value]] spans that become figures.
    parser.flags = MD_FLAG_NOHTML | MD_FLAG_WIKILINKS | MD_FLAG_TABLES;
    // The lambdas capture nothing, as they must to become C function pointers; the builder reaches
    // them as `self`, the last argument given to md_parse.
    parser.enter_block = [](MD_BLOCKTYPE type, void* detail, void* self) {
        auto* builder = static_cast<LessonBuilder*>(self);
        return builder->Guarded([&] { return builder->EnterBlock(type, detail); });
    };
    parser.leave_block = [](MD_BLOCKTYPE type, void* detail, void* self) {
        auto* builder = static_cast<LessonBuilder*>(self);
        return builder->Guarded([&] { return builder->LeaveBlock(type, detail); });
    };
    parser.enter_span = [](MD_SPANTYPE type, void* detail, void* self) {
        auto* builder = static_cast<LessonBuilder*>(self);
        return builder->Guarded([&] { return builder->EnterSpan(type, detail); });
    };
    parser.leave_span = [](MD_SPANTYPE type, void* detail, void* self) {
        auto* builder = static_cast<LessonBuilder*>(self);
        return builder->Guarded([&] { return builder->LeaveSpan(type, detail); });
    };
    parser.text = [](MD_TEXTTYPE type, const MD_CHAR* at, MD_SIZE size, void* self) {
        auto* builder = static_cast<LessonBuilder*>(self);
        return builder->Guarded([&] { return builder->Text(type, at, size); });
    };
    const int stopped = md_parse(text.data(), static_cast<MD_SIZE>(text.size()), &parser, &builder);
    // Looked at first, because a kept refusal also makes md_parse return non-zero. Only a stop
    // with no refusal behind it is the parser's own failure.
    if (builder.refusal) std::rethrow_exception(builder.refusal);
    if (stopped != 0) builder.Refuse(1, "the Markdown reader ran out of memory");
    return builder.Finish();
}

}  // namespace terrella
