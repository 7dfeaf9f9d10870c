/*
 * A dropped file is loaded here through LoadPictureFile, while the menu's action just emits
 * LoadRequested and leaves the rest to whoever is connected. DroppedFile judges both the drag and
 * the drop, so the two cannot disagree about what is welcome.
 */
#include "windows/picture_window.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "windows/application.h"

namespace terrella {
namespace {

// The one local file a drag carries, or nothing.
QString DroppedFile(const QMimeData* data) {
    // Several files at once, or an address that is not a local file, give an empty name, which
    // both handlers take as a refusal.
    if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
    const QUrl url = data->urls().front();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

TPictureWindow::TPictureWindow(const QString& caption) : Image1(new TImage(this)), ContextMenu(new QMenu(this)) {
    setWindowTitle(caption);
    setAcceptDrops(true);
    LoadAction = ContextMenu->addAction(QStringLiteral("Load…"));
    connect(LoadAction, &QAction::triggered, this, &TPictureWindow::LoadRequested);
}

void TPictureWindow::contextMenuEvent(QContextMenuEvent* event) { ContextMenu->exec(event->globalPos()); }

void TPictureWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TPictureWindow::dropEvent(QDropEvent* event) {
    const QString fileName = DroppedFile(event->mimeData());
    if (fileName.isEmpty()) return;
    // Accepted before the load, so the drop counts as taken even when the file turns out to be
    // unreadable.
    event->acceptProposedAction();
    RunHandler([&] { LoadPictureFile(fileName); });
}

}  // namespace terrella
