/*
 * Runs the program's real forms inside a test, with error boxes, dialogs and drops replaced by
 * scripted ones. Set-up installs the error recorder, creates the forms and sets the start-up
 * messages apart; the helpers then work on those live forms, so they need set-up to have finished.
 * Files go into the fixture's temporary folder.
 */
#include "testsupport/desktop_fixture.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "panel/control_panel.h"
#include "panel/forms.h"
#include "pictures/qt_picture.h"
#include "windows/application.h"
#include "windows/background_window.h"
#include "windows/texture_window.h"

namespace terrella {

void DesktopTest::SetUp() {
    ASSERT_TRUE(folder.isValid());
    // Installed before the forms exist, so that errors raised while creating them are recorded
    // too.
    SetErrorBox([this](const QString& text, const QString& title) {
        boxes << text;
        titles << title;
    });
    CreateForms();
    // Swapping with the still empty start-up lists leaves `boxes` and `titles` empty for the test
    // itself.
    startUpBoxes.swap(boxes);
    startUpTitles.swap(titles);
}

void DesktopTest::TearDown() {
    // The forms go first, while the recorder can still catch their errors; the recorder holds
    // `this` and must not outlive the fixture.
    DestroyForms();
    SetErrorBox(nullptr);
}

QString DesktopTest::WriteFile(const QString& name, const Picture& picture) {
    const QString fileName = folder.filePath(name);
    SavePicture(picture, fileName);
    return fileName;
}

void DesktopTest::ChooseInDialog(const QString& fileName) {
    // The name is captured by value because the dialog opens after this call returns.
    Control_Panel->OpenDialog1->Choose = [fileName](TOpenDialog& dialog) {
        if (fileName.isEmpty()) return false;
        dialog.FileName = fileName;
        return true;
    };
}

void DesktopTest::DropFile(QWidget* window, const QString& fileName) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(fileName)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    // A refused drag ends the helper here, and no drop is sent.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
}

void DesktopTest::LoadSmallPictures() {
    FormOfTexture->LoadPictureFile(WriteFile("texture.bmp", Uniform(200, 100, {0, 200, 0})));
    FormOfBackGround->LoadPictureFile(WriteFile("background.bmp", Uniform(1024, 768, {10, 20, 30})));
}

}  // namespace terrella
