#include "windows/application.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace terrella {
namespace {

void ShowMessageBox(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

ErrorBox& CurrentBox() {
    static ErrorBox box = ShowMessageBox;
    return box;
}

}  // namespace

QString ErrorText(const QString& message) {
    if (!message.isEmpty() && message.back() > u'.') return message + u'.';
    return message;
}

QString ErrorTitle(const QString& programPath) {
    const QString name = QFileInfo(programPath).fileName();
    const QString stem = name.left(name.indexOf(u'.'));  // the whole name when it has no "."
    // The first letter as the file name has it, every later one in lower case.
    return stem.left(1) + stem.mid(1).toLower();
}

QByteArray PreferredPlatform(const QByteArray& asked, const QByteArray& display) {
    if (!asked.isEmpty()) return asked;
    return display.isEmpty() ? QByteArray() : QByteArrayLiteral("xcb");
}

void SetErrorBox(ErrorBox box) { CurrentBox() = box ? std::move(box) : ErrorBox(ShowMessageBox); }

void HandleException(const std::exception& error) {
    CurrentBox()(ErrorText(QString::fromUtf8(error.what())), ErrorTitle(QCoreApplication::applicationFilePath()));
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The main window's close ends the program, not the last window's.
    setQuitOnLastWindowClosed(false);
    setApplicationVersion(QStringLiteral(TERRELLA_VERSION));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        HandleException(error);
        return false;
    }
}

}  // namespace terrella
