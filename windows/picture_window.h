#pragma once
// A window that holds one picture in its Image1: the background window and the texture
// window. A picture file dropped onto it is loaded at once; "Load…" in its context menu asks
// the control panel's loader, which picks the file in its open dialog.
#include <QMenu>
#include <QWidget>

#include "windows/image_control.h"

namespace terrella {

class TPictureWindow : public QWidget {
    Q_OBJECT
public:
    TImage* Image1;
    QMenu* ContextMenu;
    QAction* LoadAction;  // "Load…"

    // The picture loader into Image1; errors are raised, the old picture kept.
    void LoadPictureFile(const QString& fileName) { Image1->LoadFromFile(fileName); }

signals:
    void LoadRequested();

protected:
    explicit TPictureWindow(const QString& caption);
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

}  // namespace terrella
