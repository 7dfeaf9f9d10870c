#pragma once
// A started program for the desktop tests: the windows created as at start, every error
// box recorded instead of shown, small pictures written on demand.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "testsupport/test_picture.h"

class QWidget;
#include "view/picture.h"

namespace terrella {

class DesktopTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // `picture` as a file in a temporary folder; the extension chooses its format.
    QString WriteFile(const QString& name, const Picture& picture);
    // The loaders' open dialog picks `fileName` (cancels for an empty one).
    void ChooseInDialog(const QString& fileName);
    // A file dragged onto `window` and dropped there; the window must take the drag.
    static void DropFile(QWidget* window, const QString& fileName);
    // Small test pictures into both windows: a 200 x 100 green texture, a dark background.
    void LoadSmallPictures();

    QTemporaryDir folder;
    QStringList startUpBoxes;   // texts of the error boxes shown during start-up
    QStringList startUpTitles;  // their titles
    QStringList boxes;          // texts of the error boxes shown since
    QStringList titles;
};

}  // namespace terrella
