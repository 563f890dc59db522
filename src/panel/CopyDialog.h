#pragma once
// FCOPY: the state manager's copy dialog, "Enter copy file name". Copies the file it
// was opened for under the typed name (beside it when the name has no folder); a name
// that is taken gives the numbered name "<file> - (copy n)" instead.
//
// Its window definition was made at 120 pixels per inch: its sizes are brought to the
// screen's resolution when it is created, and those are its design values.

#include "NameDialog.h"

class StateManagerFiles;

class TFCOPY : public TNameDialog {
    Q_OBJECT
  public:
    TFCOPY(QWidget* owner, StateManagerFiles& files, std::function<int()> magnification);

    // BCOPY "&Copy": the action.
    void BCOPYClick() { ActionClick(); }

    // The window definition at ppi pixels per inch.
    static Design DesignAt(int ppi);

  protected:
    bool Act(const QString& file, const QString& text) override;

  private:
    StateManagerFiles& files_;
};
