#pragma once
// TEdit: an edit field of the panel. It tells when the focus leaves it for another control
// (the field's "exit"), and a parameter field shows whether its text is a valid number: a
// red frame and a tooltip naming the value a render will use instead.
#include <QLineEdit>

namespace terrella {

class TEdit : public QLineEdit {
    Q_OBJECT
public:
    TEdit(const QString& text, QWidget* parent);

    // Turns on the invalid-number cue for this field.
    void MarkInvalidNumbers();
    bool ShowsInvalidNumber() const { return invalid_; }

signals:
    void Exited();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowValidity();
    bool invalid_ = false;
};

}  // namespace terrella
