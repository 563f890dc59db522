#pragma once
// The message boxes and file dialogs of the program, shown with the platform's widgets.

#include <QList>
#include <QPointer>

#include "UserDialogs.h"

class QWidget;
class QMessageBox;

class WidgetDialogs : public UserDialogs {
  public:
    // parent: the window the boxes are centred on (may be set later; null centres on the screen).
    explicit WidgetDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    void ShowMessage(const QString& title, const QString& text, Icon icon) override;
    Answer AskYesNo(const QString& title, const QString& text, Icon icon) override;
    QString OpenFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString SaveFileName(const QString& caption, const QString& folder, const QString& proposedName,
                         const QString& filter) override;
    void CloseBoxes() override;

  private:
    // box's loop, with box among the boxes open; its result.
    int showModal(QMessageBox& box);
    QWidget* parent_;
    // The boxes open now, innermost last.
    QList<QPointer<QMessageBox>> open_;
};
