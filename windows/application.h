#pragma once
// The application object and its default handler: an error that leaves any handler (a
// click, leaving a field, a creation handler) is shown in a modal message box and the
// program goes on.
#include <QApplication>
#include <QByteArray>
#include <QString>

#include <exception>
#include <functional>
#include <utility>

namespace terrella {

// The box's text: the message, with "." added when its last character sorts after ".".
QString ErrorText(const QString& message);
// The box's title: the program file's name up to its first ".", every letter after the
// first in lower case; the first stays as the file name has it ("terrella").
QString ErrorTitle(const QString& programPath);

// The window system to ask Qt for, given QT_QPA_PLATFORM and DISPLAY: X11 ("xcb") wherever
// an X display is there, also inside a Wayland session through XWayland, since the view's
// place at the screen's top-left and the panel kept on top need it. A platform the user
// asked for stands; without either nothing is asked (empty) and Qt chooses.
QByteArray PreferredPlatform(const QByteArray& asked, const QByteArray& display);

// Shows one error: the default is a modal box with a stop icon and an OK button. Tests put
// a recorder in its place.
using ErrorBox = std::function<void(const QString& text, const QString& title)>;
void SetErrorBox(ErrorBox box);

// The default handler: the error's message through ErrorText, titled by ErrorTitle.
void HandleException(const std::exception& error);

// Runs one event handler; an error that leaves it goes to the default handler, so that no
// exception ever unwinds through Qt's own frames.
template <class Handler>
void RunHandler(Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        HandleException(error);
    }
}

// Catches what a handler not run through RunHandler lets out.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace terrella
