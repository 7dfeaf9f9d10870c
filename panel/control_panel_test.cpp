/*
 * Checks the live panel from the outside: widgets are compared with a table of expected
 * properties, then driven by key presses, clicks and text changes, and the results are read from
 * the fields, the view state and painted pixels. The table of components serves both the layout
 * test and the text-fitting tests, which find each widget by its name. Tests that render load
 * small pictures first, and tests that depend on keyboard focus first wait for the panel to become
 * active. Many also require the fixture's `boxes` to be empty at the end.
 */
#include "panel/control_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QTest>

#include "testsupport/comma_locale.h"
#include "testsupport/desktop_fixture.h"
#include "windows/form_font.h"
#include "windows/view_window.h"

namespace terrella {
namespace {

using ControlPanel = DesktopTest;

// One expected component. A change to a caption, place or size in BuildForm, or to a caption or
// default in the parameter table, needs the matching row changed too.
struct ComponentCase {
    const char* name;
    const char* text;  // caption or initial text
    // Relative to the panel's client area, as QWidget::geometry reports it for a child.
    QRect geometry;
    bool visible, enabled;
    // Upper bound for the height of a text line, not the size requested from the font.
    int fontPixels;
};

// The panel's form, row by row.
const ComponentCase kComponents[] = {
    {"Start_Button", "Start", {157, 175, 116, 20}, true, true, 10},
    {"StaticText10", "Perspective", {33, 10, 76, 20}, true, true, 15},
    {"StaticText14", "Scale", {208, 10, 39, 20}, true, true, 15},
    {"StaticText15", "x =", {156, 36, 20, 20}, true, true, 15},
    {"StaticText16", "y =", {156, 62, 21, 20}, true, true, 15},
    {"EditX1", "-4.5", {189, 32, 39, 21}, true, true, 10},
    {"EditX2", "2.5", {241, 32, 39, 21}, true, true, 10},
    {"EditY1", "-2.5", {189, 62, 39, 21}, true, true, 10},
    {"EditY2", "3.5", {241, 62, 39, 21}, true, false, 10},
    {"Exit_Button", "Exit", {157, 200, 116, 20}, true, true, 10},
    {"StaticText5", "Horizont. angle", {13, 36, 93, 20}, true, true, 15},
    {"StaticText6", "Vertical angle", {13, 62, 86, 20}, true, true, 15},
    {"EditAlfaView", "10", {104, 36, 40, 21}, true, true, 10},
    {"EditBetaView", "25", {104, 62, 40, 21}, true, true, 10},
    {"StaticText7", "Light Direct.", {26, 120, 73, 20}, true, true, 15},
    {"StaticText8", "Horizont. angle", {13, 146, 93, 20}, true, true, 15},
    {"StaticText9", "Vertikální úhel", {13, 172, 87, 20}, true, true, 15},
    {"EditAlfaLight", "49", {104, 146, 40, 21}, true, true, 10},
    {"EditBetaLight", "13", {104, 172, 40, 21}, true, true, 10},
    {"StaticText19", "No of Segm.", {20, 198, 78, 20}, true, true, 15},
    {"EditSegm", "20", {104, 198, 40, 21}, true, true, 10},
    {"StaticText24", "Center Dist.", {13, 88, 72, 20}, true, true, 15},
    {"EditD", "100", {104, 88, 40, 21}, true, true, 10},
    {"LoadingButton", "Texture Loading", {157, 150, 116, 20}, false, true, 10},
    {"Button1", "BackGround Loading", {157, 125, 116, 20}, false, true, 10},
};

// Finds a widget by its member name. The list is rebuilt on each call, so it holds the pointers of
// the current panel. An unknown name gives nullptr, which callers must check.
QWidget* Component(const char* name) {
    TControl_Panel& p = *Control_Panel;
    const std::pair<const char*, QWidget*> all[] = {{"Start_Button", p.Start_Button},
                                                    {"StaticText10", p.StaticText10},
                                                    {"StaticText14", p.StaticText14},
                                                    {"StaticText15", p.StaticText15},
                                                    {"StaticText16", p.StaticText16},
                                                    {"EditX1", p.EditX1},
                                                    {"EditX2", p.EditX2},
                                                    {"EditY1", p.EditY1},
                                                    {"EditY2", p.EditY2},
                                                    {"Exit_Button", p.Exit_Button},
                                                    {"StaticText5", p.StaticText5},
                                                    {"StaticText6", p.StaticText6},
                                                    {"EditAlfaView", p.EditAlfaView},
                                                    {"EditBetaView", p.EditBetaView},
                                                    {"StaticText7", p.StaticText7},
                                                    {"StaticText8", p.StaticText8},
                                                    {"StaticText9", p.StaticText9},
                                                    {"EditAlfaLight", p.EditAlfaLight},
                                                    {"EditBetaLight", p.EditBetaLight},
                                                    {"StaticText19", p.StaticText19},
                                                    {"EditSegm", p.EditSegm},
                                                    {"StaticText24", p.StaticText24},
                                                    {"EditD", p.EditD},
                                                    {"LoadingButton", p.LoadingButton},
                                                    {"Button1", p.Button1}};
    for (const auto& [n, widget] : all)
        if (std::string_view(n) == name) return widget;
    return nullptr;
}

// QWidget itself has no text, so the concrete type decides which accessor is used; a widget of
// another type yields an empty string.
QString TextOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<QPushButton*>(widget)) return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
    return {};
}

// Compares each table row with its widget. SCOPED_TRACE adds the component's name to failures, and
// a missing widget ends the test before it is dereferenced.
TEST_F(ControlPanel, HasEveryComponentAsDesigned) {
    for (const ComponentCase& c : kComponents) {
        SCOPED_TRACE(c.name);
        QWidget* widget = Component(c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(TextOf(widget), QString::fromUtf8(c.text));
        EXPECT_EQ(widget->geometry(), c.geometry);
        // isVisible is true only while the parent window is shown as well, so these rows also need
        // the panel on screen.
        EXPECT_EQ(widget->isVisible(), c.visible);
        EXPECT_EQ(widget->isEnabled(), c.enabled);
        // "N pixels high" is the height of a line: the largest size whose line fits.
        const QFontMetrics metrics(widget->font());
        EXPECT_LE(metrics.height(), c.fontPixels);
        // Allows two pixels below the limit, since a font's line height cannot always hit it
        // exactly: a 15 pixel row accepts 13 to 15.
        EXPECT_GE(metrics.height(), c.fontPixels - 2);
        EXPECT_EQ(widget->font().styleHint(), QFont::SansSerif);
        // A label shows its whole text within its designed width.
        if (qobject_cast<QLabel*>(widget)) {
            EXPECT_LE(metrics.horizontalAdvance(TextOf(widget)), c.geometry.width()) << TextOf(widget).toStdString();
        }
    }
}

// How far right of where it starts `text` puts ink when drawn in `font` at the device pixel
// ratio `ratio`, in logical pixels.
double InkRight(const QFont& font, const QString& text, double ratio) {
    // The canvas is 400 by 40 logical pixels, so ratio 1.5 gives 600 by 60 real ones. Text wider
    // than 400 would be cut off and measured too short.
    QImage image(int(400 * ratio), int(40 * ratio), QImage::Format_RGB32);
    // Makes the painter work in logical coordinates, so font and position stay the same at every
    // ratio and only the resolution changes.
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // The point is the left end of the baseline, which leaves 30 logical pixels above it and
        // 10 for descenders.
        painter.drawText(QPointF(0, 30), text);
    }
    // Stays -1 when nothing was drawn, which makes the result 0.
    int right = -1;
    // Each row starts just past the rightmost ink found so far, so `right` can only grow and
    // pixels that cannot change the answer are skipped.
    for (int y = 0; y < image.height(); ++y)
        for (int x = right + 1; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) right = x;
    // Turns the last inked column into a width: column 151 at ratio 2 gives 152 / 2 = 76 logical
    // pixels.
    return (right + 1) / ratio;
}

// The width a component has for its text: a label all of it, a button and an edit field
// what their frame and margins leave.
int RoomForText(QWidget* widget) {
    // The style is asked for the margins because they differ between styles.
    QStyle* style = widget->style();
    if (qobject_cast<QPushButton*>(widget))
        return widget->width() - 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, widget);
    // Two pixels of margin on each side and one for the cursor. With a frame width of 1, a field
    // 39 wide leaves 39 - 2 - 4 - 1 = 32.
    if (qobject_cast<QLineEdit*>(widget))  // the frame, the field's own margins and the cursor
        return widget->width() - 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, widget) - 2 * 2 - 1;
    return widget->width();
}

// The name becomes part of the test's name, where GoogleTest allows no point, hence "Ratio1Half"
// for 1.5.
struct RatioCase {
    const char* name;
    double ratio;
};

class WholeTexts : public DesktopTest, public testing::WithParamInterface<RatioCase> {};

// Measures painted ink rather than the font's reported advance, because glyph rounding varies with
// the pixel ratio. Only the test image is scaled; the widgets keep their logical sizes.
TEST_P(WholeTexts, EveryTextFitsInTheShippedFaceAtThisPixelRatio) {
    for (const ComponentCase& c : kComponents) {
        SCOPED_TRACE(c.name);
        QWidget* widget = Component(c.name);
        ASSERT_NE(widget, nullptr);
        // The face really drawn is the one shipped with the program, not a stand-in.
        EXPECT_EQ(QFontInfo(widget->font()).family(), FormFontFamily());
        // The line above checks the font that Qt resolved, this one the family that was requested;
        // a substituted font would make the two differ.
        EXPECT_EQ(widget->font().family(), FormFontFamily());
        EXPECT_LE(InkRight(widget->font(), TextOf(widget), GetParam().ratio), RoomForText(widget))
            << TextOf(widget).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, WholeTexts,
                         testing::Values(RatioCase{"Ratio1", 1.0}, RatioCase{"Ratio1Half", 1.5},
                                         RatioCase{"Ratio2", 2.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The gauge is checked here because it has no row in kComponents.
TEST_F(ControlPanel, IsASmallWindowOnTopWithAHiddenDisabledGauge) {
    EXPECT_EQ(Control_Panel->windowTitle(), "Control Panel");
    EXPECT_EQ(Control_Panel->pos(), QPoint(1, 0));
    EXPECT_TRUE(Control_Panel->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(Control_Panel->Gauge1->geometry(), QRect(156, 91, 117, 23));
    EXPECT_FALSE(Control_Panel->Gauge1->isVisible());
    EXPECT_FALSE(Control_Panel->Gauge1->isEnabled());
    EXPECT_EQ(Control_Panel->Gauge1->Progress(), 0);
    EXPECT_EQ(Control_Panel->Gauge1->MinValue, 0);
    EXPECT_EQ(Control_Panel->Gauge1->MaxValue, 100);
    EXPECT_LE(QFontMetrics(Control_Panel->Gauge1->font()).height(), 16);
}

// Maximised or stretched, the panel would be an empty sheet kept on top of everything.
TEST_F(ControlPanel, KeepsItsSizeWhenMaximisedOrResized) {
    // The same expression as in BuildForm, so the two must change together.
    const QSize designed(298 - kFrameWidth, 283 - kFrameHeight);
    ASSERT_EQ(Control_Panel->size(), designed);
    EXPECT_FALSE(Control_Panel->windowFlags() & Qt::WindowMaximizeButtonHint);
    // Pointers to member functions let both ways of filling the screen run through the same
    // checks.
    for (const auto show : {&QWidget::showMaximized, &QWidget::showFullScreen}) {
        (Control_Panel->*show)();
        // The state change arrives as an event, and the panel's changeEvent undoes it, so the
        // event loop must run before the size is checked.
        QTest::qWait(50);
        EXPECT_EQ(Control_Panel->size(), designed);
        EXPECT_FALSE(Control_Panel->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    }
    // No wait is needed here: the fixed size bounds the request within the resize call itself.
    Control_Panel->resize(900, 700);
    EXPECT_EQ(Control_Panel->size(), designed);
    Control_Panel->showNormal();
    EXPECT_EQ(Control_Panel->pos(), QPoint(1, 0));
}

// Start_Button stands at both ends of the list, so the last press also proves that focus wraps
// round from EditD.
TEST_F(ControlPanel, TabMovesThroughTheFieldsInTheDesignedOrder) {
    TControl_Panel& p = *Control_Panel;
    p.activateWindow();
    // Focus widgets exist only in the active window; without this wait the key presses could go
    // nowhere.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    const std::vector<QWidget*> order = {p.Start_Button,  p.EditX1,       p.EditX2,       p.EditY1,
                                         p.Exit_Button,   p.EditAlfaView, p.EditBetaView, p.EditAlfaLight,
                                         p.EditBetaLight, p.EditSegm,     p.EditD,        p.Start_Button};
    p.Start_Button->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), p.Start_Button);
    for (std::size_t i = 1; i < order.size(); ++i) {
        // The key goes to whichever widget has focus now. The first wrong stop ends the test, as
        // the later steps would all be shifted.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), order[i]) << "after " << i << " Tab presses";
    }
}

// The limits typed in and the text expected in EditY2, which is compared as a string and so fixes
// the two decimals as well.
struct Y2Case {
    const char* name;
    const char *x1, *x2, *y1;
    const char* y2;
};

class SetY2Texts : public DesktopTest, public testing::WithParamInterface<Y2Case> {};

// Separates changing a limit from leaving it: SetY2 is connected to the field's Exited signal, so
// the new texts alone must leave EditY2 untouched.
TEST_P(SetY2Texts, LeavingAWorldLimitWritesTheDerivedUpperLimit) {
    const Y2Case& c = GetParam();
    TControl_Panel& p = *Control_Panel;
    p.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    p.EditX1->setText(c.x1);
    p.EditX2->setText(c.x2);
    p.EditY1->setText(c.y1);
    p.EditX1->setFocus();
    // All three limits have changed and EditX1 has gained focus, yet the form's initial text still
    // stands.
    EXPECT_EQ(p.EditY2->text(), "3.5");
    QTest::keyClick(p.EditX1, Qt::Key_Tab);
    EXPECT_EQ(p.EditY2->text(), c.y2);
    EXPECT_TRUE(boxes.isEmpty());
}

// The expected value is (X2 - X1) x 768 / 1024 + Y1. "Square" gives 4 x 0.75 - 1.5 = 1.50,
// "Negative" gives 10 x 0.75 - 10 = -2.50, and equal limits add nothing, leaving Y1 itself.
INSTANTIATE_TEST_SUITE_P(WorldWindows, SetY2Texts,
                         testing::Values(Y2Case{"Defaults", "-4.5", "2.5", "-2.5", "2.75"},
                                         Y2Case{"Square", "-2", "2", "-1.5", "1.50"},
                                         Y2Case{"Negative", "0", "10", "-10", "-2.50"},
                                         Y2Case{"EqualLimits", "1", "1", "-3", "-3.00"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlPanel, EachWorldLimitFieldRunsSetY2OnExitAndOthersDoNot) {
    TControl_Panel& p = *Control_Panel;
    p.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    // Tab from these fields never lands on a world limit, so no SetY2 can slip in while they are
    // being tried.
    for (TEdit* field : {p.EditAlfaView, p.EditBetaView, p.EditAlfaLight, p.EditBetaLight, p.EditSegm, p.EditD}) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Tab);
    }
    EXPECT_EQ(p.EditY2->text(), "3.5");
    for (TEdit* field : {p.EditX1, p.EditX2, p.EditY1}) {
        // Reset on each pass, otherwise the 2.75 written for the previous field would hide a
        // missing connection.
        p.EditY2->setText("3.5");
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_EQ(p.EditY2->text(), "2.75");
    }
}

// A render derives Y2 from the other three limits and never reads EditY2, nor does Plocha write
// it. The view state and the field may therefore differ until a limit field is left.
TEST_F(ControlPanel, StartBeforeAnyExitRendersWithTheDerivedLimitButLeavesThreePointFive) {
    LoadSmallPictures();
    Control_Panel->Start_Button->click();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(' ').toStdString();
    // Exact comparison is sound here, since 7 x 0.75 - 2.5 has an exact binary value.
    EXPECT_EQ(Draw3D->View.Y2, 2.75);
    EXPECT_EQ(Control_Panel->EditY2->text(), "3.5");
}

TEST_F(ControlPanel, AFieldWithoutAValidNumberIsMarkedUntilItHoldsOne) {
    TEdit& field = *Control_Panel->EditAlfaView;
    EXPECT_FALSE(field.ShowsInvalidNumber());
    EXPECT_TRUE(field.toolTip().isEmpty());
    field.setText("12,5");  // the digits before the comma are what a render uses
    EXPECT_TRUE(field.ShowsInvalidNumber());
    EXPECT_TRUE(field.toolTip().contains("12")) << field.toolTip().toStdString();
    // Dropping the comma and reading 125 would be the wrong repair.
    EXPECT_FALSE(field.toolTip().contains("125"));
    // The leftmost column at half height lies on the frame, clear of the text.
    const QPoint frame(0, field.height() / 2);
    // grab paints the widget into a picture, so this tests the colour drawn and not just the flag.
    EXPECT_EQ(field.grab().toImage().pixelColor(frame), QColor(Qt::red));
    field.setText("  -4.5");
    EXPECT_FALSE(field.ShowsInvalidNumber());
    EXPECT_TRUE(field.toolTip().isEmpty());
    EXPECT_NE(field.grab().toImage().pixelColor(frame), QColor(Qt::red));
    EXPECT_TRUE(boxes.isEmpty());
}

// Checks that the cue neither alters the font nor shifts the text, by comparing painted pixels
// with those of an unmarked field.
TEST_F(ControlPanel, TheInvalidNumberCueChangesTheFrameOnlyNeverTheFont) {
    TControl_Panel& p = *Control_Panel;
    // Copied before any text is set, so that it records the font from before the first marking.
    const QFont designed = p.EditD->font();
    // Typing "-30": the lone "-" is marked on the way.
    for (const char* typed : {"-", "-3", "-30"}) p.EditD->setText(typed);
    EXPECT_EQ(p.EditD->font(), designed);
    EXPECT_EQ(p.EditD->font(), p.EditAlfaView->font());
    // A field without the cue (EditSegm, of the same size) shows the same text the same
    // way inside the frame, marked or not.
    for (const char* text : {"-", "-30"}) {
        SCOPED_TRACE(text);
        p.EditD->setText(text);
        p.EditSegm->setText(text);
        const QImage marked = p.EditD->grab().toImage();
        const QImage plain = p.EditSegm->grab().toImage();
        ASSERT_EQ(marked.size(), plain.size());
        // Drops two pixels on every side, where the red frame is drawn; at ratio 1 a 40 by 21
        // field leaves 36 by 17 to compare.
        const QRect inside = QRect(QPoint(0, 0), marked.size()).adjusted(2, 2, -2, -2);
        EXPECT_EQ(marked.copy(inside), plain.copy(inside));
    }
}

// A text and whether the cue must show for it.
struct CueCase {
    const char* name;
    const char* text;
    bool invalid;
};

class InvalidNumberCue : public DesktopTest, public testing::WithParamInterface<CueCase> {};

// Setting the text is enough to update the cue; the field needs neither focus nor a render.
TEST_P(InvalidNumberCue, FollowsTheNumberRules) {
    Control_Panel->EditD->setText(GetParam().text);
    EXPECT_EQ(Control_Panel->EditD->ShowsInvalidNumber(), GetParam().invalid);
}

// The whole text must be one number that a double can hold. Leading spaces are accepted but a
// trailing one is not, and 1e999 is well formed yet beyond the range of a double, which ends near
// 1.8e308.
INSTANTIATE_TEST_SUITE_P(Texts, InvalidNumberCue,
                         testing::Values(CueCase{"LeadingSpaces", "  -4.5", false}, CueCase{"Exponent", "4.5e1", false},
                                         CueCase{"LeadingPoint", ".5", false}, CueCase{"DecimalComma", "1,5", true},
                                         CueCase{"LoneSign", "-", true}, CueCase{"TrailingSpace", "4.5 ", true},
                                         CueCase{"Empty", "", true}, CueCase{"TooLarge", "1e999", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ties the tooltip to the render: the number it names must be the one that reaches the view state,
// and the bad text must not stop the render.
TEST_F(ControlPanel, AnInvalidFieldIsRenderedWithTheValueItsCueNames) {
    LoadSmallPictures();
    Control_Panel->EditAlfaView->setText("7.5abc");  // its longest valid beginning: 7.5
    Control_Panel->Start_Button->click();
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(Draw3D->View.AlfaView, 7.5);
    EXPECT_EQ(Control_Panel->EditAlfaView->toolTip(), "Not a valid number: 7.5 is used");
}

TEST_F(ControlPanel, ReadsAndWritesAPointUnderACommaLocale) {
    test::CommaLocale comma;
    // Without the comma locale in force the checks below would pass and prove nothing, so the test
    // stops here.
    ASSERT_TRUE(comma.Active());
    LoadSmallPictures();
    TControl_Panel& p = *Control_Panel;
    p.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    p.EditX1->setText("-2.5");
    p.EditX1->setFocus();
    QTest::keyClick(p.EditX1, Qt::Key_Tab);
    EXPECT_EQ(p.EditY2->text(), "1.25");  // (2.5 + 2.5) x 768 / 1024 - 2.5, with a point
    p.EditAlfaView->setText("12.5");
    EXPECT_FALSE(p.EditAlfaView->ShowsInvalidNumber());
    // A reader that followed the locale would accept this as 12.5. The field must mark it instead,
    // and the render must use the 12 before the comma.
    p.EditBetaView->setText("12,5");
    EXPECT_TRUE(p.EditBetaView->ShowsInvalidNumber());
    p.Start_Button->click();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(' ').toStdString();
    EXPECT_EQ(Draw3D->View.AlfaView, 12.5);
    EXPECT_EQ(Draw3D->View.BetaView, 12);
    EXPECT_EQ(Draw3D->View.X1, -2.5);
}

// Each parameter of the table is read from the field the form names after it (EditX1 for X1),
// and from no other.
TEST_F(ControlPanel, ReadsEachParameterFromItsOwnField) {
    for (const Parameter& parameter : kParameters) {
        // The widget's name is "Edit" followed by the parameter's name, so X1 leads to EditX1 and
        // D to EditD.
        auto* field = qobject_cast<QLineEdit*>(Component(("Edit" + std::string(parameter.name)).c_str()));
        ASSERT_NE(field, nullptr) << parameter.name;
        field->setText(QStringLiteral("7.25"));
        // Only one member is changed and the whole struct is compared, so the test also fails when
        // a second parameter reads the same field.
        ParameterTexts expected;
        expected.*parameter.text = "7.25";
        EXPECT_EQ(Control_Panel->ParameterFields(), expected) << parameter.name;
        // Puts the default back, so that the next pass again has a single field that differs.
        field->setText(QString::fromUtf8(parameter.defaultText));
    }
}

// Renders twice with only EditSegm changed and expects identical pictures.
TEST_F(ControlPanel, SegmentCountChangesNothing) {
    LoadSmallPictures();
    Control_Panel->Start_Button->click();
    // Kept before the second click, which draws into the same view state.
    const Picture before = Draw3D->View.ViewPicture;
    Control_Panel->EditSegm->setText("not a number");
    Control_Panel->Start_Button->click();
    EXPECT_TRUE(Draw3D->View.ViewPicture == before);
    // BuildForm makes this field without the invalid-number cue, so even plain words leave it
    // unmarked.
    EXPECT_FALSE(Control_Panel->EditSegm->ShowsInvalidNumber());
    EXPECT_TRUE(boxes.isEmpty());
}

}  // namespace
}  // namespace terrella
