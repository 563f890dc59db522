/*
 * Shows the UserDialogs boxes and file dialogs with QMessageBox and QFileDialog, centred on
 * parent_. Each message box runs through showModal, which keeps it in open_ while its loop runs.
 * This lets CloseBoxes end every open box from inside a nested loop. The QPointer entries become
 * null once a box is destroyed. The file dialogs turn the settings' pipe-separated filters into
 * Qt's form, and the save dialog takes its default suffix from the filter's first pattern.
 */
#include "WidgetDialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>

namespace {

QMessageBox::Icon boxIcon(UserDialogs::Icon icon) {
    switch (icon) {
        case UserDialogs::Icon::Information:
            return QMessageBox::Information;
        case UserDialogs::Icon::Warning:
            return QMessageBox::Warning;
        case UserDialogs::Icon::Error:
            return QMessageBox::Critical;
        case UserDialogs::Icon::Question:
            return QMessageBox::Question;
    }
    // Reached only for a value outside the four enumerators.
    return QMessageBox::NoIcon;
}

// The filter as the dialogs of the settings write it ("State files|*.dat|All files|*.*")
// in the form the platform's dialog takes ("State files (*.dat);;All files (*.*)").
QString dialogFilter(const QString& filter) {
    // A filter without '|' is taken as already in Qt's form.
    if (!filter.contains(QLatin1Char('|'))) return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList choices;
    // Parts are read in pairs, and an unpaired last part is dropped: "A|*.a|B" gives "A (*.a)".
    // Semicolons between patterns become spaces, so "*.dat;*.bak" becomes "(*.dat *.bak)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        choices << parts.at(i) + QStringLiteral(" (") +
                       QString(parts.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                       QLatin1Char(')');
    return choices.join(QStringLiteral(";;"));
}

// The extension of the filter's first pattern ("State files (*.dat)" gives "dat"), added
// to a name typed without one.
QString defaultSuffix(const QString& filter) {
    // Only a pattern with word characters after "*." matches, so "*.*" alone gives no suffix.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
    return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace

void WidgetDialogs::ShowMessage(const QString& title, const QString& text, Icon icon) {
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, parent_);
    showModal(box);
}

UserDialogs::Answer WidgetDialogs::AskYesNo(const QString& title, const QString& text, Icon icon) {
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Yes | QMessageBox::No, parent_);
    box.setEscapeButton(QMessageBox::No);
    const int result = showModal(box);
    if (result == QMessageBox::Yes) return Answer::Yes;
    if (result == QMessageBox::No) return Answer::No;
    // Any other result, such as the Rejected that CloseBoxes passes to done(), counts as closed.
    return Answer::Closed;
}

int WidgetDialogs::showModal(QMessageBox& box) {
    // Each nested box is appended after its outer one, so open_ stays innermost last until exec
    // returns.
    open_.append(&box);
    const int result = box.exec();
    open_.removeAll(&box);
    return result;
}

void WidgetDialogs::CloseBoxes() {
    // The innermost first: each ends its own event loop.
    for (qsizetype i = open_.size(); i-- > 0;)
        if (QMessageBox* box = open_.at(i)) box->done(QDialog::Rejected);
}

QString WidgetDialogs::OpenFileName(const QString& caption, const QString& folder, const QString& filter) {
    return QFileDialog::getOpenFileName(parent_, caption, folder, dialogFilter(filter));
}

QString WidgetDialogs::SaveFileName(const QString& caption, const QString& folder,
                                    const QString& proposedName, const QString& filter) {
    QFileDialog dialog(parent_, caption, folder, dialogFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix(filter));
    dialog.selectFile(proposedName);
    // A cancelled dialog, or one with nothing selected, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
}
