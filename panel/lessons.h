#pragma once
// Lessons on the desktop: "Lessons…" in the view's context menu opens the lesson window, which
// offers the shipped lessons and "Open lesson file…", shows a step's text, Previous and Next,
// and the step's question with a button that shows its answer. Each step opens its scene as
// "Open scene…" does and draws as "Start" does; between steps the hand is free on the view.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTextBrowser>
#include <QWidget>

#include <functional>
#include <string>

#include "lessons/lesson.h"

namespace terrella {

class TScenes;
class TViewWindow;

// The folder of the shipped lessons for a program in `programDir` (ending in "/"): "lessons/"
// beside it in a build tree, else the installed data folder's "lessons/".
QString LessonFolderOf(const std::string& programDir);

class TLessonWindow : public QWidget {
public:
    // `lessonFolder`: where the shipped lessons are.
    TLessonWindow(TScenes& scenes, TViewWindow& view, QString lessonFolder);

    QAction* OpenAction;  // "Lessons…" in the view's context menu

    QComboBox* Choice;            // the shipped lessons, by title
    QPushButton* OpenFileButton;  // "Open lesson file…"
    QLabel* StepLabel;            // "Step 2 of 5: its title"
    QTextBrowser* Text;           // the step's text
    QLabel* Question;
    QPushButton* AnswerButton;  // "Show the answer"
    QLabel* Answer;             // hidden until the button is pressed
    QPushButton* PreviousButton;
    QPushButton* NextButton;

    // Asks for a lesson file, starting in `folder`; empty cancels. An open dialog by default.
    std::function<QString(const QString& folder)> ChooseLessonFile;

    // The lesson in `fileName` (its scene files read beside it), shown at its first step;
    // raises the reader's message, and then nothing has changed.
    void Open(const QString& fileName);
    // Step `index` (from 0) of the lesson open: its scene drawn, then its text shown. Raises
    // when the scene's pictures cannot be read, and the step shown stays as it was.
    void ShowStep(int index);

    const Lesson& Current() const { return lesson_; }
    int StepIndex() const { return step_; }
    const QString& FileName() const { return fileName_; }

private:
    void FillChoice();

    TScenes& scenes_;
    QString lessonFolder_;
    Lesson lesson_;
    QString fileName_;  // the lesson open; empty before any
    int step_ = -1;
};

}  // namespace terrella
