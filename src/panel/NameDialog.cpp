/*
 * Builds the shared name dialog from a Design and routes Return, the action button, Cancel and the
 * window's close into a single report, Finished, which tells the owner whether the action was
 * carried out.
 */
#include "NameDialog.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

TNameDialog::TNameDialog(QWidget* owner, const Design& design, std::function<int()> magnification)
    : TSmallWindow(owner, design.name, design.caption, design.size, std::move(magnification)) {
    setWindowFlag(Qt::Dialog);
    if (!design.minimumSize.isEmpty()) setMinimumSize(design.minimumSize);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QString::fromLatin1(design.editName));
    action_ = new QPushButton(design.actionCaption, this);
    action_->setObjectName(QString::fromLatin1(design.actionName));
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel_->setObjectName(QStringLiteral("BCANC"));
    addControl(edit_, design.editBounds);
    addControl(action_, design.actionBounds);
    addControl(cancel_, design.cancelBounds);
    followSizingRule(edit_, design.editFontHeight);

    // Return in the name field and the action button share one handler, so both run Act in the
    // same way.
    connect(edit_, &QLineEdit::returnPressed, this, &TNameDialog::ActionClick);
    connect(action_, &QPushButton::clicked, this, &TNameDialog::ActionClick);
    connect(cancel_, &QPushButton::clicked, this, &TNameDialog::BCANCClick);
}

void TNameDialog::Open(const QString& file) {
    file_ = file;
    edit_->setText(QFileInfo(file).fileName());
    ShowInFront();
    edit_->setFocus();
    edit_->selectAll();
}

void TNameDialog::ActionClick() {
    // Nothing happens before Open has set a file, or while the dialog is hidden.
    if (file_.isEmpty() || !isVisible()) return;
    if (!Act(file_, edit_->text())) return;
    hide();
    emit Finished(true);
}

void TNameDialog::BCANCClick() {
    hide();
    emit Finished(false);
}

void TNameDialog::closeEvent(QCloseEvent* event) {
    // Visibility is read before the base handler runs, and only a dialog that was shown reports
    // Finished(false); closing a hidden one stays silent.
    const bool wasOpen = isVisible();
    QWidget::closeEvent(event);
    if (wasOpen) emit Finished(false);
}
