/*
 * Carries the desktop's state to and from scene files. Opening reads and checks the text first,
 * then Show puts pictures, fields and view settings on screen and draws; a reset sends a default
 * scene down the same path, and saving gathers the screen into a scene and writes it. Menu actions
 * and dropped files both run through RunHandler. Picture names are kept relative to the scene's
 * folder and left empty for the shipped ones, so PictureOf and NameOf must stay each other's
 * inverse.
 */
#include "panel/scenes.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>

#include <utility>

#include "numeric/error.h"
#include "panel/control_panel.h"
#include "pictures/picture_file.h"
#include "pictures/whole_file.h"
#include "windows/application.h"
#include "windows/background_window.h"
#include "windows/compare_view.h"
#include "windows/inspector.h"
#include "windows/texture_window.h"
#include "windows/view_window.h"

namespace terrella {
namespace {

const QString kSceneFilter = QStringLiteral("Terrella scene (*.terrella)");

QString AskFile(QWidget* parent, const QString& folder, bool save) {
    QFileDialog dialog(parent, save ? QStringLiteral("Save the scene") : QStringLiteral("Open a scene"), folder);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // terrella-render's state files open too: their parameters.
    dialog.setNameFilters(save ? QStringList{kSceneFilter}
                               : QStringList{kSceneFilter, QStringLiteral("State file (*.json)")});
    dialog.setDefaultSuffix(QStringLiteral("terrella"));
    if (save) dialog.selectFile(QStringLiteral("view.terrella"));
    // Cancelling gives an empty name, which the handlers take as nothing to do.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

// The scene file's text, read no further than a scene can reach: a larger file is refused
// by the reader for its size, without reading it whole.
std::string SceneText(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Error("The scene \"" + fileName.toStdString() +
                    "\" cannot be opened: " + file.errorString().toStdString() + ".");
    // The extra byte tells a file that just fits from a longer one: cut at the limit itself, both
    // would arrive at the same length.
    const QByteArray bytes = file.read(static_cast<qint64>(kSceneMaxBytes) + 1);
    return bytes.toStdString();
}

// A picture named by a scene, found beside the scene file unless its name is absolute.
QString PictureOf(const std::string& name, const QString& sceneFolder, const QString& shipped) {
    return name.empty() ? shipped : QDir(sceneFolder).absoluteFilePath(QString::fromStdString(name));
}

// A picture shown, as a scene names it: nothing for the shipped one, else relative to the
// scene's folder.
std::string NameOf(const QString& fileName, const QString& sceneFolder, const QString& shipped) {
    // QFileInfo compares the files rather than the spelling of their paths, so the shipped picture
    // is recognised by another path too. A picture without a file name is left out in the same
    // way.
    if (fileName.isEmpty() || QFileInfo(fileName) == QFileInfo(shipped)) return {};
    // Made absolute first, since a relative name counts from the working directory, not from the
    // scene. With the scene in /a/talks, /a/maps/x.png becomes ../maps/x.png.
    return QDir(sceneFolder).relativeFilePath(QFileInfo(fileName).absoluteFilePath()).toStdString();
}

// Empty unless the drag carries exactly one URL and it is a local scene file; the event filter
// then leaves the drag to the window under it, so picture drops still reach their windows.
QString DroppedScene(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
    const QString fileName = data->urls().front().toLocalFile();
    return TScenes::IsSceneFile(fileName) ? fileName : QString();
}

}  // namespace

// The view is the QObject parent, so this object and its actions are deleted with it; the panel is
// held by reference and must live as long.
TScenes::TScenes(TControl_Panel& panel, TViewWindow& view, QString shippedTexture, QString shippedBackground)
    : QObject(&view),
      OpenAction(new QAction(QStringLiteral("Open scene…"), this)),
      SaveAction(new QAction(QStringLiteral("Save scene…"), this)),
      ResetAction(new QAction(QStringLiteral("Reset to defaults"), this)),
      panel_(panel),
      view_(view),
      shippedTexture_(std::move(shippedTexture)),
      shippedBackground_(std::move(shippedBackground)) {
    ChooseOpenFile = [this](const QString& folder) { return AskFile(&view_, folder, false); };
    ChooseSaveFile = [this](const QString& folder) { return AskFile(&view_, folder, true); };
    OpenAction->setShortcut(QKeySequence::Open);
    SaveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    for (QAction* action : {OpenAction, SaveAction}) {
        // Anywhere in the program, as "Save view…".
        action->setShortcutContext(Qt::ApplicationShortcut);
        // A popup menu alone does not make a shortcut work: the action must also belong to a
        // widget.
        view_.addAction(action);
    }
    connect(OpenAction, &QAction::triggered, this, [this] {
        RunHandler([this] {
            const QString fileName = ChooseOpenFile(StartFolder());
            if (!fileName.isEmpty()) Open(fileName);
        });
    });
    connect(SaveAction, &QAction::triggered, this, [this] {
        RunHandler([this] {
            const QString fileName = ChooseSaveFile(StartFolder());
            if (!fileName.isEmpty()) Save(fileName);
        });
    });
    connect(ResetAction, &QAction::triggered, this, [this] { RunHandler([this] { Reset(); }); });
    view_.ContextMenu->addSeparator();
    view_.ContextMenu->addAction(OpenAction);
    view_.ContextMenu->addAction(SaveAction);
    view_.ContextMenu->addAction(ResetAction);
    // A scene dropped on any window: the view and the panel take drops for it alone.
    view_.setAcceptDrops(true);
    panel_.setAcceptDrops(true);
    // A filter on the application sees an event before the widget it is meant for, so a scene
    // dropped on a picture window is taken here before that window's own drop handling.
    qApp->installEventFilter(this);
}

bool TScenes::IsSceneFile(const QString& fileName) {
    return fileName.endsWith(QString::fromLatin1(kSceneExtension), Qt::CaseInsensitive);
}

// The folder of the last successful open or save, else Documents if that exists, else the home
// folder.
QString TScenes::StartFolder() const {
    if (!lastFolder_.isEmpty()) return lastFolder_;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

// Takes the fields' texts rather than their numbers, so they return as typed.
Scene TScenes::Current(const QString& sceneFolder) const {
    Scene scene;
    scene.parameters = panel_.ParameterFields();
    scene.texture = NameOf(FormOfTexture->Image1->FileName(), sceneFolder, shippedTexture_);
    scene.background = NameOf(FormOfBackGround->Image1->FileName(), sceneFolder, shippedBackground_);
    scene.coverage = view_.Inspector->CoverageAction->isChecked();
    scene.overlays = view_.Inspector->OverlaysAction->isChecked();
    if (const auto probed = view_.Inspector->ProbedPixel()) scene.probe = ScenePixel{probed->X, probed->Y};
    scene.compare = view_.Compare->State();
    return scene;
}

void TScenes::Open(const QString& fileName) {
    const Scene scene = ReadScene(SceneText(fileName), fileName.toStdString());
    const QString folder = QFileInfo(fileName).absolutePath();
    Show(scene, folder);
    // Set only after Show has returned, so a refused scene does not move where the next dialog
    // starts.
    lastFolder_ = folder;
}

void TScenes::Save(const QString& fileName) {
    const QString folder = QFileInfo(fileName).absolutePath();
    WriteWholeFile(fileName.toStdString(), WriteScene(Current(folder)));
    lastFolder_ = folder;
}

// A default scene names no picture, so PictureOf returns the shipped ones without using the empty
// folder.
void TScenes::Reset() { Show(Scene{}, QString()); }

void TScenes::Show(const Scene& scene, const QString& sceneFolder) {
    const QString texture = PictureOf(scene.texture, sceneFolder, shippedTexture_);
    const QString background = PictureOf(scene.background, sceneFolder, shippedBackground_);
    // Both pictures are read before anything changes, so a picture that cannot be read
    // leaves the fields, the pictures and the view as they were.
    Picture trial;
    // Each trial passes the Use() of the window the file is meant for. The trial picture is
    // discarded; the windows load the files again below.
    LoadPicture(texture.toStdString(), trial, FormOfTexture->Image1->Use());
    LoadPicture(background.toStdString(), trial, FormOfBackGround->Image1->Use());
    FormOfTexture->LoadPictureFile(texture);
    FormOfBackGround->LoadPictureFile(background);
    const ParameterTexts& p = scene.parameters;
    panel_.SetParameterFields(p);
    view_.Inspector->CoverageAction->setChecked(scene.coverage);
    view_.Inspector->OverlaysAction->setChecked(scene.overlays);
    view_.Compare->SetState(scene.compare);
    // Draws from the fields, so it has to follow SetParameterFields and both loads.
    panel_.Plocha();
    if (scene.probe) view_.Inspector->ProbePixel(ScreenPoint{scene.probe->x, scene.probe->y});
}

// Sees the events of the whole program, so all but the three drag kinds fall straight through.
// Returning true keeps an event from its widget; breaking out passes it on.
bool TScenes::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // A drag-enter event derives from the drag-move event, so one cast serves both.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (DroppedScene(drag->mimeData()).isEmpty()) break;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString fileName = DroppedScene(drop->mimeData());
            if (fileName.isEmpty()) break;
            // Accepted before opening: the drop counts as taken even when the scene is then
            // refused.
            drop->acceptProposedAction();
            RunHandler([&] { Open(fileName); });
            return true;
        }
        default: break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace terrella
