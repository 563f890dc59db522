#pragma once
// FAbout: the about box, "About Ravolent": the program's name, what it is for, the
// version text with the copyright line, and a credit line. No contact address: the
// project has none of its own to give. It keeps the size of its window definition
// (380 x 262, not resizable) and opens centred over the main window; OK hides it.

#include "SmallWindow.h"

class QLabel;
class QPushButton;

class TFAbout : public TSmallWindow {
    Q_OBJECT
  public:
    // versionText: the text the main window's caption shows ("v1.23 build 45").
    TFAbout(QWidget* owner, const QString& versionText);

    // The version text, LF, the copyright line.
    static QString AboutText(const QString& versionText);

    // Help > About: shows the box, or brings it to the front.
    void MABOUTClick();
    void BOKClick() { hide(); }

    QLabel* LVERSION;
    QPushButton* BOK;

  protected:
    void FormShow(int magnification) override;
};
