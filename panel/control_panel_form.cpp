// The panel's form: every component with its caption, place, size and settings.
#include "panel/control_panel.h"

#include "windows/form_font.h"

namespace terrella {
namespace {

// The parent owns the returned label, so nobody deletes it by hand. Its own font replaces the
// smaller one it would inherit from the panel.
QLabel* Label(QWidget* parent, const QString& caption, int left, int top, int width, int height) {
    auto* label = new QLabel(caption, parent);
    label->setFont(FormFont(15));
    label->setGeometry(left, top, width, height);
    return label;
}

// Sets no font, so the field takes the panel's. It adds neither the invalid-number cue nor an
// entry in parameterFields_; a field that a render reads goes through NewParameterField instead.
TEdit* Edit(QWidget* parent, const QString& text, int left, int top, int width) {
    auto* edit = new TEdit(text, parent);
    edit->setGeometry(left, top, width, 21);
    return edit;
}

// Decodes as UTF-8 because a caption may hold accented letters.
QString Caption(const Parameter& parameter) { return QString::fromUtf8(parameter.caption); }

QPushButton* Button(QWidget* parent, const QString& caption, int left, int top) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(left, top, 116, 20);
    return button;
}

}  // namespace

// Must run before SetTabOrder and Connect, which use the widget pointers assigned here.
void TControl_Panel::BuildForm() {
    setWindowTitle(QStringLiteral("Control Panel"));
    // No maximise button: maximised, the panel would be an empty sheet kept on top of
    // everything.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    // Child widgets inherit this font unless they set their own, as Label does.
    setFont(FormFont(10));
    move(1, 0);
    // The fixed size excludes the window frame, hence the subtraction. It also limits later resize
    // calls, while maximising is undone in changeEvent.
    setFixedSize(298 - kFrameWidth, 283 - kFrameHeight);

    Gauge1 = new TGauge(this);
    Gauge1->setGeometry(156, 91, 117, 23);
    // Stays hidden until a render shows it through PanelRenderHost.
    Gauge1->hide();
    Gauge1->setEnabled(false);
    Start_Button = Button(this, QStringLiteral("Start"), 157, 175);
    StaticText10 = Label(this, QStringLiteral("Perspective"), 33, 10, 76, 20);
    StaticText14 = Label(this, QStringLiteral("Scale"), 208, 10, 39, 20);
    StaticText15 = Label(this, Caption(ParameterNamed("X1")), 156, 36, 20, 20);
    StaticText16 = Label(this, Caption(ParameterNamed("Y1")), 156, 62, 21, 20);
    EditX1 = NewParameterField(ParameterNamed("X1"), 189, 32, 39);
    EditX2 = NewParameterField(ParameterNamed("X2"), 241, 32, 39);
    EditY1 = NewParameterField(ParameterNamed("Y1"), 189, 62, 39);
    // Derived, never read back: SetY2 overwrites this text with (X2 - X1) x 768 / 1024 + Y1, which
    // for the initial limits is 7 x 0.75 - 2.5 = 2.75.
    EditY2 = Edit(this, QStringLiteral("3.5"), 241, 62, 39);
    EditY2->setEnabled(false);
    Exit_Button = Button(this, QStringLiteral("Exit"), 157, 200);
    StaticText5 = Label(this, Caption(ParameterNamed("AlfaView")), 13, 36, 93, 20);
    StaticText6 = Label(this, Caption(ParameterNamed("BetaView")), 13, 62, 86, 20);
    EditAlfaView = NewParameterField(ParameterNamed("AlfaView"), 104, 36, 40);
    EditBetaView = NewParameterField(ParameterNamed("BetaView"), 104, 62, 40);
    StaticText7 = Label(this, QStringLiteral("Light Direct."), 26, 120, 73, 20);
    StaticText8 = Label(this, Caption(ParameterNamed("AlfaLight")), 13, 146, 93, 20);
    StaticText9 = Label(this, Caption(ParameterNamed("BetaLight")), 13, 172, 87, 20);
    EditAlfaLight = NewParameterField(ParameterNamed("AlfaLight"), 104, 146, 40);
    EditBetaLight = NewParameterField(ParameterNamed("BetaLight"), 104, 172, 40);
    StaticText19 = Label(this, QStringLiteral("No of Segm."), 20, 198, 78, 20);
    // Not registered in parameterFields_, so ParameterFields never passes its text to a render.
    EditSegm = Edit(this, QStringLiteral("20"), 104, 198, 40);
    StaticText24 = Label(this, Caption(ParameterNamed("D")), 13, 88, 72, 20);
    EditD = NewParameterField(ParameterNamed("D"), 104, 88, 40);
    LoadingButton = Button(this, QStringLiteral("Texture Loading"), 157, 150);
    LoadingButton->hide();
    Button1 = Button(this, QStringLiteral("BackGround Loading"), 157, 125);
    Button1->hide();
    SamplesNote = Label(this, QStringLiteral("Fetching the sample pictures\u2026"), 13, 228, 272, 20);
    // Replaces the size 15 that Label has just set.
    SamplesNote->setFont(FormFont(11));
    SamplesNote->hide();
    OpenDialog1 = std::make_unique<TOpenDialog>(this);
    OpenDialog1->Filter = QStringLiteral("supported files *.png; *.bmp|*.png;*bmp|*.png|*.png|*.bmp|*.bmp");
}

// A parameter's field, with the table's initial text and the invalid-number cue (EditSegm,
// read by no operation, has no number to warn about).
TEdit* TControl_Panel::NewParameterField(const Parameter& parameter, int left, int top, int width) {
    TEdit* field = Edit(this, QString::fromUtf8(parameter.defaultText), left, top, width);
    field->MarkInvalidNumbers();
    // ParameterFields and SetParameterFields dereference the entry of every parameter in the
    // table, and entries start as null, so each parameter needs a field made here before either is
    // called.
    parameterFields_[IndexOf(parameter)] = field;
    return field;
}

// Links neighbours pairwise, ten calls for eleven widgets, and the pairs must run in sequence for
// the chain to hold. EditY2 is left out, being disabled, as are the hidden loader buttons.
void TControl_Panel::SetTabOrder() {
    QWidget* const order[] = {Start_Button, EditX1,        EditX2,        EditY1,   Exit_Button, EditAlfaView,
                              EditBetaView, EditAlfaLight, EditBetaLight, EditSegm, EditD};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
}

}  // namespace terrella
