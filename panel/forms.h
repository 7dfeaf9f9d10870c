#pragma once
// The program's windows, created in their fixed order, and their end.
#include <QString>

namespace terrella {

// The background window (the main window), the texture window and the control panel, each
// held in its global before its creation handler runs. An error in SetDraw3D goes to the
// default handler; the panel is shown all the same.
void CreateForms();

// The scene in `fileName` onto the screen, as "Open scene…" opens it (a file named on the
// command line, or double-clicked in a file manager); its errors go to the default handler.
void OpenSceneAtStart(const QString& fileName);

// Destroys every window and clears the globals.
void DestroyForms();

}  // namespace terrella
