#pragma once
// The shape of the licence and manual windows: one read-only text filling the window
// above an "&OK" button, with a vertical scroll bar and no word wrap, in a fixed-pitch
// font. The text is read once, when the window is created. The window follows the
// dialog sizing rule with the text as its text control; OK hides it. Its design width
// is 680 pixels, or with Width::LongestLine as much more as the text's longest line
// needs to show whole at the design font.

#include "SmallWindow.h"

class QPlainTextEdit;
class QPushButton;

class TTextWindow : public TSmallWindow {
    Q_OBJECT
  public:
    enum class Width { Design, LongestLine };

    // memoName: the text control's name ("GNUmemo", "MANMEMO"); file: the text shown
    // (a file that cannot be read shows nothing).
    TTextWindow(QWidget* owner, const char* name, const QString& caption, const char* memoName,
                const QString& file, std::function<int()> magnification, Width width = Width::Design);

    // The Help menu's item: shows the window, or brings it to the front.
    void Open() { ShowInFront(); }
    void BOKClick() { hide(); }
    // The file whose text is shown.
    const QString& File() const { return file_; }

    QPlainTextEdit* Memo;
    QPushButton* BOK;

  protected:
    void FormShow(int magnification) override;

  private:
    void setTabStops();
    int widthForLongestLine() const;
    QString file_;
};
