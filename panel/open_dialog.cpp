/*
 * Turns a TOpenDialog's Filter and InitialDir into a Qt file dialog and puts the chosen path in
 * its FileName. The constructor stores this as Choose, which a caller can replace to answer
 * without a window.
 */
#include "panel/open_dialog.h"

#include <QFileDialog>

namespace terrella {
namespace {

bool RunFileDialog(TOpenDialog& open, QWidget* owner) {
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(NameFilters(open.Filter));
    dialog.setDirectory(open.InitialDir);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    open.FileName = dialog.selectedFiles().front();
    return true;
}

}  // namespace

QStringList NameFilters(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // Steps by label and pattern pairs; a last part without a partner is dropped, so "A|*.a|B"
    // gives only "A (*.a)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns) pattern = pattern.trimmed();
        filters << parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters;
}

TOpenDialog::TOpenDialog(QWidget* owner) : Choose([owner](TOpenDialog& open) { return RunFileDialog(open, owner); }) {}

}  // namespace terrella
