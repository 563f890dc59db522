#pragma once
// FGNU: Help > GNU License, "GNU General Public License": the licence text, the
// documents folder's "gpl-3.0.txt", read when the window is created.

#include "TextWindow.h"

class TFGNU : public TTextWindow {
    Q_OBJECT
  public:
    // docDir: the documents folder, ending with "/".
    TFGNU(QWidget* owner, const QString& docDir, std::function<int()> magnification);
    void MGNULICClick() { Open(); }
};
