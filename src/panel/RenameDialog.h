#pragma once
// FNEWN: the state manager's rename dialog, "Enter new name:". Renames the file it was
// opened for to the typed name in the same folder; a name that is taken is refused
// ("Rename failed") and the dialog stays for another try.

#include "NameDialog.h"

class StateManagerFiles;

class TFNEWN : public TNameDialog {
    Q_OBJECT
  public:
    TFNEWN(QWidget* owner, StateManagerFiles& files, std::function<int()> magnification);

    // BREN "&Rename": the action.
    void BRENClick() { ActionClick(); }

  protected:
    bool Act(const QString& file, const QString& text) override;

  private:
    StateManagerFiles& files_;
};
