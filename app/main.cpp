// terrella: the desktop program.
#include "app/application.h"
#include "app/startup.h"

int main(int argc, char** argv) {
    terrella::TApplication application(argc, argv);
    terrella::CreateForms();
    application.exec();
    terrella::DestroyForms();
    return 0;
}
