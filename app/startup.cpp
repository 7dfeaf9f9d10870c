/*
 * Creates the program's windows into global pointers and deletes them again, the panel first and
 * the background last. Pointers are nulled after deletion, so a repeated teardown does nothing and
 * CreateForms can run again.
 */
#include "app/startup.h"

#include "app/application.h"
#include "panel/control_panel.h"
#include "pictures/background_window.h"
#include "pictures/texture_window.h"
#include "pictures/view_window.h"

namespace terrella {

void CreateForms() {
    FormOfBackGround = new TFormOfBackGround;
    FormOfBackGround->show();
    FormOfTexture = new TFormOfTexture;
    FormOfTexture->show();
    Control_Panel = new TControl_Panel;
    // The handler goes through Control_Panel, so that pointer must be assigned by now.
    RunHandler([] { Control_Panel->SetDraw3D(); });
    Control_Panel->show();
    Control_Panel->Start_Button->setFocus();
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
