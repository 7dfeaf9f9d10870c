#pragma once
// The program's windows, created in their fixed order, and their end.
namespace terrella {

// The background window (the main window), the texture window and the control panel, each
// held in its global before its creation handler runs. An error in SetDraw3D goes to the
// default handler; the panel is shown all the same.
void CreateForms();

// Destroys every window and clears the globals.
void DestroyForms();

}  // namespace terrella
