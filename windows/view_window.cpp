/*
 * Builds the view window and its menu, lays out the picture in it and saves that picture to a
 * file. Image is constructed on View.ViewPicture, and SaveView writes that same picture. The
 * layout has three states: Panel and Image follow the window's size at first, keep the picture's
 * size once InitPicture has run, and are left to Presentation while it is active. The inspector,
 * the comparison and the presentation are built on this window and add their own actions to the
 * menu.
 */
#include "windows/view_window.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "pictures/qt_picture.h"
#include "windows/application.h"
#include "windows/background_window.h"
#include "windows/compare_view.h"
#include "windows/form_font.h"
#include "windows/inspector.h"
#include "windows/presentation.h"
#include "windows/texture_window.h"

namespace terrella {
namespace {

QString AskSaveFile(QWidget* parent, const QString& folder) {
    QFileDialog dialog(parent, QStringLiteral("Save the view"), folder);
    // Above the panel, which stays on top of every ordinary window.
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(QStringLiteral("view.png"));
    dialog.setNameFilters({QStringLiteral("PNG picture (*.png)"), QStringLiteral("Bitmap picture (*.bmp)")});
    // Completes a name typed without an extension, which SaveView needs to tell the format:
    // "earth" becomes "earth.png".
    dialog.setDefaultSuffix(QStringLiteral("png"));
    // Cancelling and an empty selection both give an empty name, which SaveView takes as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

// Shown (also after its close box hid it) and raised above the view, where it stands.
void BringToFront(QWidget* window) {
    // The globals passed in stay null until their windows are created.
    if (!window) return;
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

TViewWindow* Draw3D = nullptr;

// The three helpers start as null and are created in the body, because each takes this window and
// should find Panel, Image and ContextMenu already made.
TViewWindow::TViewWindow()
    : Panel(new QFrame(this)),
      Image(new TImage(Panel, &View.ViewPicture)),
      MemoryImage(new TImage(Panel)),
      Inspector(nullptr),
      Compare(nullptr),
      Presentation(nullptr),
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
    // Checked once, here: both picture windows must exist before this one is constructed, or the
    // inspector watches neither and texel picks do not reach it.
    if (FormOfTexture && FormOfBackGround) {
        Inspector->WatchPictures(FormOfTexture->Image1, FormOfBackGround->Image1);
        connect(FormOfTexture, &TFormOfTexture::TexelPicked, Inspector,
                [inspector = Inspector](int column, int row) { inspector->ProbeTexel(column, row); });
    }
    ContextMenu->addSeparator();
    ContextMenu->addAction(Inspector->InspectAction);
    ContextMenu->addAction(Inspector->CoverageAction);
    ContextMenu->addAction(Inspector->OverlaysAction);
    Compare = new TCompareView(*this);
    ContextMenu->addSeparator();
    ContextMenu->addAction(Compare->CompareAction);
    ContextMenu->addAction(Compare->DifferenceAction);
    ContextMenu->addAction(Compare->BilinearAction);
    // The picture windows lie under the view, where their places put them; "Load…", a drop
    // and Ctrl+click on a texel need them in front.
    ContextMenu->addSeparator();
    ShowBackgroundAction = ContextMenu->addAction(QStringLiteral("Show background window"));
    // The global is read when the item is chosen, not when the menu is built.
    connect(ShowBackgroundAction, &QAction::triggered, this, [] { BringToFront(FormOfBackGround); });
    ShowTextureAction = ContextMenu->addAction(QStringLiteral("Show texture window"));
    connect(ShowTextureAction, &QAction::triggered, this, [] { BringToFront(FormOfTexture); });
    Presentation = new TPresentation(*this);
    ContextMenu->addSeparator();
    ContextMenu->addAction(Presentation->Action);
}

void TViewWindow::InitPicture(int width, int height) {
    // From here on resizeEvent leaves Panel and Image alone, so that the picture keeps its own
    // size whatever the window's.
    aligned_ = false;
    Panel->setGeometry(0, 0, width, height);
    View.InitPicture(width, height);
    Image->setGeometry(1, 1, width, height);
    Image->show();
}

// Tested afresh for each save, so a last folder that has since been deleted is passed over. The
// pictures location is only a path and may not exist either.
QString TViewWindow::SaveFolder() const {
    // A folder that does not exist would be taken by the dialog as a file name in its parent.
    for (const QString& folder : {lastSaveFolder_, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)})
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
    return QDir::homePath();
}

void TViewWindow::SaveView() {
    const QString fileName = ChooseSaveFile(SaveFolder());
    if (fileName.isEmpty()) return;
    SavePicture(View.ViewPicture, fileName);
    // Set only after SavePicture returns: a cancelled save, or one that ends in an exception,
    // leaves the earlier folder as the next starting point.
    lastSaveFolder_ = QFileInfo(fileName).absolutePath();
}

void TViewWindow::contextMenuEvent(QContextMenuEvent* event) { ContextMenu->exec(event->globalPos()); }

void TViewWindow::resizeEvent(QResizeEvent* /*event*/) {
    // Presentation comes first, whatever aligned_ says. The null test covers a resize that arrives
    // before the constructor has created it.
    if (Presentation && Presentation->Active()) {
        Presentation->Layout();
        return;
    }
    if (!aligned_) return;
    // Panel must be sized first, since contentsRect follows from its geometry less the bevel of
    // one pixel. In a window of 500 x 500, Image gets 498 x 498 at (1, 1), the same corner
    // InitPicture uses.
    Panel->setGeometry(rect());
    Image->setGeometry(Panel->contentsRect());
}

}  // namespace terrella
