/*
 * Makes a captioned integer field: a regular-expression validator restricts typing to an optional
 * minus sign and a bounded number of digits. Each user edit emits the number the text now stands
 * for, and SetValue rewrites the text only when it would show something different.
 */
#include "LabeledIntegerEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

TJLabeledIntegerEdit::TJLabeledIntegerEdit(const QString& caption, int maxDigits, bool allowNegative,
                                           QWidget* parent)
    : QWidget(parent), label_(new QLabel(caption, this)), edit_(new QLineEdit(this)) {
    label_->setBuddy(edit_);
    // With 8 digits and negatives allowed the pattern is "-?\d{0,8}", which the validator matches
    // against the whole text.
    const QString pattern =
        QStringLiteral("%1\\d{0,%2}").arg(allowNegative ? QStringLiteral("-?") : QString()).arg(maxDigits);
    edit_->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit_));
    connect(edit_, &QLineEdit::textEdited, this, [this] { emit valueEdited(Value()); });
}

int TJLabeledIntegerEdit::Value() const {
    bool ok = false;
    const int value = edit_->text().toInt(&ok);
    // An empty text or a lone "-" does not parse, so it yields 0.
    return ok ? value : 0;
}

void TJLabeledIntegerEdit::SetValue(int value) {
    // An empty box is also rewritten, so a value of 0 shows as "0" rather than staying blank.
    if (Value() != value || edit_->text().isEmpty()) edit_->setText(QString::number(value));
}

void TJLabeledIntegerEdit::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int labelHeight = label_->sizeHint().height();
    label_->setGeometry(0, 0, width(), labelHeight);
    edit_->setGeometry(0, labelHeight, width(), height() - labelHeight);
}
