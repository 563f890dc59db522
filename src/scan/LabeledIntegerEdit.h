#pragma once
// TJLabeledIntegerEdit: an edit box for a whole number with its caption above it. The
// box takes only what can become such a number: digits, and a leading minus sign where
// negative values are allowed, at most maxDigits digits; the value of an empty box (or
// of a lone minus sign) is 0.

#include <QWidget>

class QLabel;
class QLineEdit;

class TJLabeledIntegerEdit : public QWidget {
    Q_OBJECT
  public:
    TJLabeledIntegerEdit(const QString& caption, int maxDigits, bool allowNegative,
                         QWidget* parent = nullptr);

    int Value() const;
    // Shows value (as a program sets it: the digit limit applies to typing only).
    void SetValue(int value);

    QLabel* Label() const { return label_; }
    QLineEdit* Edit() const { return edit_; }

  signals:
    // The user changed the text; value is the number it now stands for.
    void valueEdited(int value);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QLabel* label_;
    QLineEdit* edit_;
};
