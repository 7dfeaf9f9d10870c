/*
 * Reads a lesson and its scenes fully into memory, then shows it step by step: the scene through
 * TScenes, the text in the window's own labels. Open and ShowStep both draw first and store the
 * new lesson or step afterwards, so an exception from the drawing leaves the old state in place.
 * List, menu and buttons reach them through RunHandler. fileName_ marks whether a lesson is open
 * and also gives the folder passed to TScenes with each scene.
 */
#include "panel/lessons.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <utility>

#include "lessons/builtin_lessons.h"
#include "numeric/error.h"
#include "panel/scenes.h"
#include "pictures/picture_folders.h"
#include "windows/application.h"
#include "windows/view_window.h"

namespace terrella {
namespace {

// A file's text, read no further than `limit` and one byte: the reader refuses a larger one
// for its size without reading it whole.
std::string TextOf(const QString& fileName, std::size_t limit, const char* what) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(std::string("The ") + what + " \"" + fileName.toStdString() +
                    "\" cannot be opened: " + file.errorString().toStdString() + ".");
    return file.read(static_cast<qint64>(limit) + 1).toStdString();
}

// The lesson in `fileName` with every step's scene, the files named beside it included.
Lesson LessonIn(const QString& fileName) {
    Lesson lesson = ReadLesson(TextOf(fileName, kLessonMaxBytes, "lesson"), fileName.toStdString());
    // Scene files are sought from the lesson's own folder, not from the working directory; a name
    // that is already absolute stays as it is.
    const QDir folder = QFileInfo(fileName).absoluteDir();
    for (LessonStep& step : lesson.steps) {
        // A step whose scene is written in the lesson text itself names no file and is already
        // complete.
        if (step.sceneFile.empty()) continue;
        const QString sceneFile = folder.absoluteFilePath(QString::fromStdString(step.sceneFile));
        ReadStepScene(step, TextOf(sceneFile, kSceneMaxBytes, "scene"), sceneFile.toStdString());
    }
    return lesson;
}

QString AskLessonFile(QWidget* parent, const QString& folder) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Open a lesson"), folder,
                                        QStringLiteral("Lesson (*.md);;All files (*)"));
}

}  // namespace

QString LessonFolderOf(const std::string& programDir) {
    const QString besideProgram = QString::fromStdString(programDir) + QStringLiteral("lessons/");
    if (QDir(besideProgram).exists()) return besideProgram;
    // cleanPath leaves no slash at the end, so one is added back: FillChoice joins the folder and
    // a file name without a separator.
    return QDir::cleanPath(QString::fromStdString(PictureFoldersOf(programDir).installed) + QStringLiteral("lessons")) +
           u'/';
}

// The view is the parent and so owns this window, while Qt::Window still makes it a separate
// top-level one. The widgets made here without a parent get theirs when the layouts take them in.
TLessonWindow::TLessonWindow(TScenes& scenes, TViewWindow& view, QString lessonFolder)
    : QWidget(&view, Qt::Window),
      OpenAction(new QAction(QStringLiteral("Lessons…"), this)),
      Choice(new QComboBox),
      OpenFileButton(new QPushButton(QStringLiteral("Open lesson file…"))),
      StepLabel(new QLabel),
      Text(new QTextBrowser),
      Question(new QLabel),
      AnswerButton(new QPushButton(QStringLiteral("Show the answer"))),
      Answer(new QLabel),
      PreviousButton(new QPushButton(QStringLiteral("Previous"))),
      NextButton(new QPushButton(QStringLiteral("Next"))),
      scenes_(scenes),
      lessonFolder_(std::move(lessonFolder)) {
    setWindowTitle(QStringLiteral("Lessons"));
    // A replaceable member, so that a caller can supply the file name without a dialog, as the
    // tests do.
    ChooseLessonFile = [this](const QString& folder) { return AskLessonFile(this, folder); };
    Text->setOpenExternalLinks(true);
    for (QLabel* label : {Question, Answer}) {
        label->setWordWrap(true);
        label->setTextFormat(Qt::RichText);
        label->setOpenExternalLinks(true);
    }
    Choice->setAccessibleName(QStringLiteral("Lesson"));

    auto* top = new QHBoxLayout;
    top->addWidget(Choice, 1);
    top->addWidget(OpenFileButton);
    auto* steps = new QHBoxLayout;
    steps->addWidget(PreviousButton);
    steps->addStretch(1);
    steps->addWidget(NextButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(StepLabel);
    layout->addWidget(Text, 1);
    layout->addWidget(Question);
    layout->addWidget(AnswerButton, 0, Qt::AlignLeft);
    layout->addWidget(Answer);
    layout->addLayout(steps);
    resize(460, 560);

    FillChoice();
    view.ContextMenu->addAction(OpenAction);
    connect(OpenAction, &QAction::triggered, this, [this] {
        show();
        raise();
        activateWindow();
        // Only the first use loads a lesson; later ones just bring the window forward at the step
        // it had. The window is shown before the reading, so it stays up even when the lesson
        // fails to open.
        if (fileName_.isEmpty() && Choice->count() > 0) RunHandler([this] { Open(Choice->currentData().toString()); });
    });
    // activated comes from the user's choice and not from setCurrentIndex, so the selection that
    // Open makes itself does not open the lesson again.
    connect(Choice, &QComboBox::activated, this,
            [this](int index) { RunHandler([this, index] { Open(Choice->itemData(index).toString()); }); });
    connect(OpenFileButton, &QPushButton::clicked, this, [this] {
        RunHandler([this] {
            const QString start = fileName_.isEmpty() ? QDir::homePath() : QFileInfo(fileName_).absolutePath();
            const QString fileName = ChooseLessonFile(start);
            if (!fileName.isEmpty()) Open(fileName);
        });
    });
    connect(AnswerButton, &QPushButton::clicked, this, [this] {
        Answer->show();
        AnswerButton->hide();
    });
    connect(PreviousButton, &QPushButton::clicked, this, [this] { RunHandler([this] { ShowStep(step_ - 1); }); });
    connect(NextButton, &QPushButton::clicked, this, [this] { RunHandler([this] { ShowStep(step_ + 1); }); });
    // With no lesson yet, -1 puts the labels and buttons into their empty state and draws nothing.
    ShowStep(-1);
}

void TLessonWindow::FillChoice() {
    // A shipped lesson that cannot be read is offered by its name, and says why when chosen.
    for (const BuiltinLesson& builtin : kBuiltinLessons) {
        const QString fileName = lessonFolder_ + QString::fromStdString(LessonFileName(builtin));
        QString title = QString::fromLatin1(builtin.name);
        try {
            // LessonIn reads the scene files too, so a lesson lacking one of them also keeps its
            // plain name here.
            title = QString::fromStdString(LessonIn(fileName).title);
        } catch (const Error&) {}
        Choice->addItem(title, fileName);
    }
}

void TLessonWindow::Open(const QString& fileName) {
    // Read into a local first: an error in the lesson or in a scene file leaves lesson_ and
    // fileName_ untouched.
    Lesson lesson = LessonIn(fileName);
    const QString folder = QFileInfo(fileName).absolutePath();
    // The first scene drawn before anything of the window changes: a picture it names that
    // cannot be read leaves the lesson open as it was.
    scenes_.Show(lesson.steps.front().scene, folder);
    lesson_ = std::move(lesson);
    fileName_ = fileName;
    const int shipped = Choice->findData(fileName);
    // A lesson from outside the shipped folder is not found (-1), and the list keeps its entry.
    if (shipped >= 0) Choice->setCurrentIndex(shipped);
    setWindowTitle(QString::fromStdString(lesson_.title) + QStringLiteral(" – Lessons"));
    // Set before the call, so that ShowStep finds index equal to step_ and does not draw the first
    // scene a second time.
    step_ = 0;
    ShowStep(0);
}

void TLessonWindow::ShowStep(int index) {
    const bool open = index >= 0 && index < static_cast<int>(lesson_.steps.size());
    // Must come before step_ changes, since Show may throw. Asking for the step already shown
    // refreshes the text but leaves the view alone, so a globe turned by hand stays turned.
    if (open && index != step_) scenes_.Show(lesson_.steps[index].scene, QFileInfo(fileName_).absolutePath());
    if (open) step_ = index;
    const LessonStep* step = open ? &lesson_.steps[step_] : nullptr;
    const int count = static_cast<int>(lesson_.steps.size());
    // The title goes in last, so a "%1" inside it is not taken for a placeholder. The second of
    // two untitled steps reads "Step 2 of 2".
    StepLabel->setText(
        !step ? QStringLiteral("Choose a lesson.")
              : QStringLiteral("Step %1 of %2%3")
                    .arg(step_ + 1)
                    .arg(count)
                    .arg(step->title.empty() ? QString() : QStringLiteral(": ") + QString::fromStdString(step->title)));
    // The introduction stands above the first step's text and is left out of the others.
    const std::string introduction = step_ == 0 ? lesson_.introductionHtml : std::string();
    Text->setHtml(step ? QString::fromStdString(introduction + step->html) : QString());
    const bool asks = step && !step->questionHtml.empty();
    Question->setText(asks ? QString::fromStdString(step->questionHtml) : QString());
    Answer->setText(asks ? QString::fromStdString(step->answerHtml) : QString());
    Question->setVisible(asks);
    AnswerButton->setVisible(asks);
    // Hidden on each call, so a step visited again starts with its answer closed.
    Answer->hide();
    // The buttons' limits keep step_ - 1 and step_ + 1 within the lesson for the click handlers.
    // With two steps and step_ at 1, 1 + 1 < 2 is false and Next is off.
    PreviousButton->setEnabled(step && step_ > 0);
    NextButton->setEnabled(step && step_ + 1 < count);
}

}  // namespace terrella
