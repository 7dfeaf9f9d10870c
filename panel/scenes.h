#pragma once
// Scenes on the desktop: "Open scene…" (Ctrl+O), "Save scene…" (Ctrl+Shift+S) and "Reset to
// defaults" in the view's context menu, a scene file dropped on any window, and a scene named
// on the command line. Opening writes the panel's fields, loads the pictures and draws as
// "Start" does; a scene that cannot be opened changes nothing.
#include <QAction>
#include <QObject>
#include <QString>

#include <functional>

#include "view/scene.h"

namespace terrella {

class TControl_Panel;
class TViewWindow;

class TScenes : public QObject {
public:
    // `shippedTexture` and `shippedBackground`: the pictures a scene that names none shows.
    TScenes(TControl_Panel& panel, TViewWindow& view, QString shippedTexture, QString shippedBackground);

    QAction* OpenAction;   // "Open scene…"
    QAction* SaveAction;   // "Save scene…"
    QAction* ResetAction;  // "Reset to defaults"

    // Asks for a scene file to open or a name to save to, starting in `folder`; an empty name
    // cancels. File dialogs by default.
    std::function<QString(const QString& folder)> ChooseOpenFile;
    std::function<QString(const QString& folder)> ChooseSaveFile;

    // What is on screen: the fields' texts, the pictures (relative to `sceneFolder`; the
    // shipped ones left out), what the view shows.
    Scene Current(const QString& sceneFolder) const;
    // The scene in `fileName` onto the screen, drawn as "Start" draws; raises the reader's
    // or the loader's message, and then nothing has changed.
    void Open(const QString& fileName);
    // The scene on screen into `fileName`, written whole or not at all.
    void Save(const QString& fileName);
    // The panel's defaults with the shipped pictures, drawn.
    void Reset();
    // `scene` onto the screen, its pictures relative to `sceneFolder`, drawn as "Start"
    // draws; raises the loader's message, and then nothing has changed.
    void Show(const Scene& scene, const QString& sceneFolder);

    static bool IsSceneFile(const QString& fileName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString StartFolder() const;

    TControl_Panel& panel_;
    TViewWindow& view_;
    QString shippedTexture_, shippedBackground_;
    QString lastFolder_;
};

}  // namespace terrella
