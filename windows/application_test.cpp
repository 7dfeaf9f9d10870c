/*
 * Checks how an error becomes the text and title of a message box, and how the window system is
 * chosen. Three table-driven suites call ErrorText, ErrorTitle and PreferredPlatform directly. The
 * DefaultHandler tests take the whole route instead: a throw, the catch in notify or RunHandler,
 * HandleException, and a recorder standing where the modal box would be. The recorder is
 * program-wide state, so the fixture sets it before each test and removes it afterwards.
 */
#include "windows/application.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <stdexcept>
#include <string>

#include "numeric/error.h"

namespace terrella {
namespace {

struct TextCase {
    const char* name;
    const char* message;
    const char* text;
};

class ErrorBoxText : public testing::TestWithParam<TextCase> {};

TEST_P(ErrorBoxText, AddsAFullStopAfterCharactersThatSortAfterIt) {
    EXPECT_EQ(ErrorText(QString::fromUtf8(GetParam().message)), QString::fromUtf8(GetParam().text));
}

// The full stop is code 46. "/" (47), ":" (58), digits and letters sort after it and get one
// added; "%" (37) and ")" (41) sort before it and stay as they are. The empty message has no last
// character to compare.
INSTANTIATE_TEST_SUITE_P(
    Messages, ErrorBoxText,
    testing::Values(TextCase{"Letter", "Cannot open file /x/Conus.bmp", "Cannot open file /x/Conus.bmp."},
                    TextCase{"Digit", "Error 5", "Error 5."},
                    TextCase{"ClosingParenthesis", "Unknown picture file extension (.png)",
                             "Unknown picture file extension (.png)"},
                    TextCase{"FullStop", "Done.", "Done."}, TextCase{"Slash", "a/", "a/."},
                    TextCase{"Percent", "50%", "50%"}, TextCase{"Colon", "Error:", "Error:."},
                    TextCase{"NonAscii", "Vertikální úhel", "Vertikální úhel."}, TextCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct TitleCase {
    const char* name;
    const char* programPath;
    const char* title;
};

class ErrorBoxTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(ErrorBoxTitle, IsTheFileNameUpToItsFirstFullStopWithLaterLettersInLowerCase) {
    EXPECT_EQ(ErrorTitle(QString::fromUtf8(GetParam().programPath)), QString::fromUtf8(GetParam().title));
}

// Without a full stop indexOf gives -1, and left(-1) returns the whole name. "my.prog.exe" is cut
// at index 2 to "my", ".hidden" at index 0 to nothing. The folder "a.b" does not count because
// fileName drops it first.
INSTANTIATE_TEST_SUITE_P(Programs, ErrorBoxTitle,
                         testing::Values(TitleCase{"Plain", "/usr/bin/terrella", "terrella"},
                                         TitleCase{"Uppercase", "/opt/TERRELLA.EXE", "Terrella"},
                                         TitleCase{"FirstFullStop", "/opt/my.prog.exe", "my"},
                                         TitleCase{"FullStopInFolder", "/opt/a.b/terrella", "terrella"},
                                         TitleCase{"MixedCase", "/opt/TerrEllA", "Terrella"},
                                         TitleCase{"NonAsciiLetters", "/opt/ŽLUŤOUČKÝ", "Žluťoučký"},
                                         TitleCase{"LeadingFullStop", "/opt/.hidden", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PlatformCase {
    const char* name;
    const char* asked;    // QT_QPA_PLATFORM
    const char* display;  // DISPLAY
    const char* platform;
};

class WindowSystem : public testing::TestWithParam<PlatformCase> {};

TEST_P(WindowSystem, IsX11WhereverAnXDisplayIsThere) {
    const PlatformCase& c = GetParam();
    EXPECT_EQ(PreferredPlatform(c.asked, c.display), QByteArray(c.platform));
}

// With neither value set the result is a null QByteArray, which compares equal to the empty one
// built from "".
INSTANTIATE_TEST_SUITE_P(Sessions, WindowSystem,
                         testing::Values(PlatformCase{"X11", "", ":0", "xcb"},
                                         PlatformCase{"WaylandWithoutXWayland", "", "", ""},
                                         PlatformCase{"AskedByTheUser", "wayland", ":0", "wayland"},
                                         PlatformCase{"Offscreen", "offscreen", "", "offscreen"}),
                         [](const auto& info) { return std::string(info.param.name); });

// An object whose event handler fails, as a handler not wrapped by RunHandler would.
class FailingObject : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw Error("Floating point division by zero");
        return QObject::event(e);
    }
};

class DefaultHandler : public testing::Test {
protected:
    void SetUp() override {
        // The lambda writes into this fixture, so it must not stay installed once the fixture is
        // gone. Without it a modal box would open and wait for a click.
        SetErrorBox([this](const QString& text, const QString& title) {
            texts << text;
            titles << title;
        });
    }
    // The empty function makes SetErrorBox put ShowMessageBox back.
    void TearDown() override { SetErrorBox(nullptr); }
    QStringList texts, titles;
};

TEST_F(DefaultHandler, ShowsAnErrorThatLeavesAnEventHandlerAndGoesOn) {
    FailingObject failing;
    QEvent event(QEvent::User);
    // sendEvent goes through the application object's virtual notify, so this holds only when that
    // object is a TApplication, whose override catches the error.
    EXPECT_NO_THROW(QCoreApplication::sendEvent(&failing, &event));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], "Floating point division by zero.");
    EXPECT_EQ(titles[0], ErrorTitle(QCoreApplication::applicationFilePath()));

    // The program goes on: the next event is handled as usual.
    QEvent next(QEvent::User);
    QCoreApplication::sendEvent(&failing, &next);
    EXPECT_EQ(texts.size(), 2);
}

TEST_F(DefaultHandler, RunHandlerShowsAnyStandardErrorAndReturns) {
    EXPECT_NO_THROW(RunHandler([] { throw std::runtime_error("Out of memory"); }));
    // Comparing the whole list also checks that the box was called exactly once.
    EXPECT_EQ(texts, QStringList{"Out of memory."});
}

}  // namespace
}  // namespace terrella
