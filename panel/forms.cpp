/*
 * Builds the windows in a fixed order, each stored in its global before anything is called on it,
 * and deletes them in reverse, the control panel first, setting each global to null after its
 * delete.
 */
#include "panel/forms.h"

#include "panel/control_panel.h"
#include "panel/scenes.h"
#include "windows/application.h"
#include "windows/background_window.h"
#include "windows/texture_window.h"
#include "windows/view_window.h"

namespace terrella {

void CreateForms() {
    FormOfBackGround = new TFormOfBackGround;
    FormOfBackGround->show();
    FormOfTexture = new TFormOfTexture;
    FormOfTexture->show();
    Control_Panel = new TControl_Panel;
    RunHandler([] { Control_Panel->SetDraw3D(); });
    Control_Panel->show();
    Control_Panel->Start_Button->setFocus();
}

void OpenSceneAtStart(const QString& fileName) {
    // While the panel or its Scenes is null, the call does nothing and reports nothing.
    if (Control_Panel && Control_Panel->Scenes) RunHandler([&] { Control_Panel->Scenes->Open(fileName); });
}

void DestroyForms() {
    delete Control_Panel;
    Control_Panel = nullptr;
    delete Draw3D;
    Draw3D = nullptr;
    delete FormOfTexture;
    FormOfTexture = nullptr;
    delete FormOfBackGround;
    FormOfBackGround = nullptr;
}

}  // namespace terrella
