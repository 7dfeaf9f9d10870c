#include "windows/view_window.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "windows/application.h"
#include "windows/form_font.h"
#include "windows/inspector.h"
#include "pictures/qt_picture.h"
#include "windows/texture_window.h"

namespace terrella {
namespace {

QString AskSaveFile(QWidget* parent, const QString& folder) {
    QFileDialog dialog(parent, QStringLiteral("Save the view"), folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QStringLiteral("PNG picture (*.png)"), QStringLiteral("Bitmap picture (*.bmp)")});
    dialog.setDefaultSuffix(QStringLiteral("png"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

}  // namespace

TViewWindow* Draw3D = nullptr;

TViewWindow::TViewWindow()
    : Panel(new QFrame(this)),
      Image(new TImage(Panel, &View.ViewPicture)),
      MemoryImage(new TImage(Panel)),
      Inspector(nullptr),
      ContextMenu(new QMenu(this)) {
    setWindowTitle(QStringLiteral("3-D View Window "));
    setFont(FormFont(10));
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    move(311, 91);
    resize(508 - kFrameWidth, 527 - kFrameHeight);
    Panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel->setLineWidth(1);
    MemoryImage->setGeometry(1, 1, 498, 498);
    MemoryImage->hide();
    setToolTip(kGestureHelp);
    ChooseSaveFile = [this](const QString& folder) { return AskSaveFile(this, folder); };
    SaveAction = ContextMenu->addAction(QStringLiteral("Save view…"));
    SaveAction->setShortcut(QKeySequence::Save);
    // Anywhere in the program: the view window itself has no frame to click into focus.
    SaveAction->setShortcutContext(Qt::ApplicationShortcut);
    addAction(SaveAction);
    connect(SaveAction, &QAction::triggered, this, [this] { RunHandler([this] { SaveView(); }); });
    Inspector = new TInspector(*this);
    if (FormOfTexture) Inspector->WatchTexture(FormOfTexture->Image1);
    ContextMenu->addSeparator();
    ContextMenu->addAction(Inspector->InspectAction);
    ContextMenu->addAction(Inspector->CoverageAction);
    ContextMenu->addAction(Inspector->OverlaysAction);
}

void TViewWindow::InitPicture(int width, int height) {
    aligned_ = false;
    Panel->setGeometry(0, 0, width, height);
    View.InitPicture(width, height);
    Image->setGeometry(1, 1, width, height);
    Image->show();
}

QString TViewWindow::SaveFolder() const {
    if (!lastSaveFolder_.isEmpty()) return lastSaveFolder_;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return pictures.isEmpty() ? QDir::homePath() : pictures;
}

void TViewWindow::SaveView() {
    const QString fileName = ChooseSaveFile(SaveFolder());
    if (fileName.isEmpty()) return;
    SavePicture(View.ViewPicture, fileName);
    lastSaveFolder_ = QFileInfo(fileName).absolutePath();
}

void TViewWindow::contextMenuEvent(QContextMenuEvent* event) { ContextMenu->exec(event->globalPos()); }

void TViewWindow::resizeEvent(QResizeEvent* /*event*/) {
    if (!aligned_) return;
    Panel->setGeometry(rect());
    Image->setGeometry(Panel->contentsRect());
}

}  // namespace terrella
