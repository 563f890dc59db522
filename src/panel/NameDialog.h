#pragma once
// The state manager's two name dialogs share this shape: a name field along the top,
// the action button at the bottom left and "&Cancel" at the bottom right. The dialog
// is opened for one file and keeps acting on that file, whatever the manager's list
// selects meanwhile.
//
// The action (Return in the name field, or the action button) runs Act: when it
// succeeds the dialog hides and reports Finished(true); when it fails the dialog stays
// for another try (Act has said why). Cancel, or closing the dialog, hides it and
// reports Finished(false).

#include "SmallWindow.h"

class QLineEdit;
class QPushButton;

class TNameDialog : public TSmallWindow {
    Q_OBJECT
  public:
    // The design of one dialog: its window definition's sizes and names.
    struct Design {
        const char* name;
        QString caption;
        QSize size;
        QSize minimumSize;  // empty: none
        const char* editName;
        QRect editBounds;
        int editFontHeight;
        const char* actionName;
        QString actionCaption;
        QRect actionBounds;
        QRect cancelBounds;
    };
    TNameDialog(QWidget* owner, const Design& design, std::function<int()> magnification);

    // Puts the name of file (without folder) into the name field and shows the dialog.
    void Open(const QString& file);
    // The file the dialog was opened for.
    const QString& File() const { return file_; }

    // The action button's and Cancel's handlers.
    void ActionClick();
    void BCANCClick();

    QLineEdit* Edit() const { return edit_; }

  signals:
    void Finished(bool changed);

  protected:
    // Carries out the action on file with the name field's text; false: failed.
    virtual bool Act(const QString& file, const QString& text) = 0;
    void closeEvent(QCloseEvent* event) override;

  private:
    QLineEdit* edit_;
    QPushButton* action_;
    QPushButton* cancel_;
    QString file_;
};
