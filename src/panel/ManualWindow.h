#pragma once
// FMAN: Help > Manual, "The Ravolent manpage": the manual in the chosen language (see
// ManualLanguage.h), or the English one when there is none in that language; read when
// the window is created. As wide as the manual's longest line needs.

#include "TextWindow.h"

class TFMAN : public TTextWindow {
    Q_OBJECT
  public:
    // docDir: the documents folder, ending with "/"; language: the manual's language
    // code (ManualLanguage), empty for English.
    TFMAN(QWidget* owner, const QString& docDir, const QString& language, std::function<int()> magnification);
    void MMANClick() { Open(); }
};
