#pragma once
// TOpenDialog: the panel's open-file dialog, with a filter written in the
// "description|patterns|description|patterns" form.
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace terrella {

// The filter's choices as Qt name filters, "description (pattern pattern)", in order.
QStringList NameFilters(const QString& filter);

class TOpenDialog {
public:
    QString Filter;
    QString InitialDir;
    QString FileName;  // the chosen file's full path after Execute returned true

    // The modal dialog: true when the user picked a file. Tests put a chooser in its place.
    std::function<bool(TOpenDialog&)> Choose;

    explicit TOpenDialog(QWidget* owner);
    bool Execute() { return Choose(*this); }
};

}  // namespace terrella
