#pragma once
// The background window: holds the background picture that every render copies into the
// view picture first. The application's main window: closing it ends the program.
#include "windows/picture_window.h"

namespace terrella {

class TFormOfBackGround : public TPictureWindow {
public:
    TFormOfBackGround();

protected:
    void closeEvent(QCloseEvent* event) override;
};

extern TFormOfBackGround* FormOfBackGround;

}  // namespace terrella
