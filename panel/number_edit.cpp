#include "panel/number_edit.h"

#include <QFocusEvent>
#include <QPainter>

#include "numeric/error.h"
#include "numeric/number_text.h"

namespace terrella {
namespace {

// Empty when the text is a valid number, else what the field gives instead.
QString InvalidReason(const QString& text) {
    try {
        const NumberReading reading = TextToNumber(text.toStdString());
        if (reading.valid) return {};
        return QStringLiteral("Not a valid number: %1 is used").arg(reading.value, 0, 'g', 17);
    } catch (const Error& error) {
        return QString::fromUtf8(error.what());  // a number too large for a double
    }
}

}  // namespace

TEdit::TEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent) {}

void TEdit::MarkInvalidNumbers() {
    connect(this, &QLineEdit::textChanged, this, &TEdit::ShowValidity);
    ShowValidity();
}

void TEdit::ShowValidity() {
    const QString reason = InvalidReason(text());
    const bool invalid = !reason.isEmpty();
    setToolTip(reason);
    if (invalid == invalid_) return;
    invalid_ = invalid;
    update();
}

void TEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (!invalid_) return;
    // Painted over the frame, not set by a style sheet: a style sheet also gives the field
    // its own font, which it keeps after the sheet is gone.
    QPainter painter(this);
    painter.setPen(Qt::red);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Only a move to another control is an exit; the window losing activation or a
    // popup opening is not.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) emit Exited();
}

}  // namespace terrella
