// terrella: the desktop program.
#include "panel/forms.h"
#include "pictures/qt_picture.h"
#include "windows/application.h"

#include <QByteArray>
#include <QString>

int main(int argc, char** argv) {
    const QByteArray platform = terrella::PreferredPlatform(qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"));
    // Qt reads this variable while the application object is constructed, so it has to be set
    // first; an empty answer leaves the environment as it was.
    if (!platform.isEmpty()) qputenv("QT_QPA_PLATFORM", platform);
    terrella::TApplication application(argc, argv);
    terrella::SetPictureAllocationLimit();
    terrella::CreateForms();
    // `terrella FILE.terrella`: the scene, drawn.
    if (argc > 1) terrella::OpenSceneAtStart(QString::fromLocal8Bit(argv[1]));
    application.exec();
    // Qt widgets must be deleted while the application object still exists.
    terrella::DestroyForms();
    return 0;
}
