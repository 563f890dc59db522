#pragma once
// The common ground of the program's small windows (the state manager, its rename and
// copy dialogs, the port-name dialog, the about box, the licence and manual windows):
// each created once, when first opened, as a window of its own that belongs to the main
// window, then only shown and hidden. Closing one through the window manager hides it.
//
// Controls are placed by their bounds in the window definition and follow the
// window's size in proportion, as the main window's controls do.
//
// The dialog sizing rule: a window that remembers its design values (its size and the
// font height of its text control) scales them by the font magnification of the
// settings each time it is shown and centres itself on the screen.

#include <QWidget>
#include <functional>
#include <vector>

class TSmallWindow : public QWidget {
    Q_OBJECT
  public:
    // name: the object name (the window definition's, e.g. "FSerPort"); design: the
    // client size of the window definition. magnification: the settings' font
    // magnification in percent, read each time the window is shown.
    TSmallWindow(QWidget* owner, const char* name, const QString& caption, QSize design,
                 std::function<int()> magnification);

    // Shows the window, or brings it to the front when it is already visible.
    void ShowInFront();

    // The size the window definition gives, and the font height its text control
    // was designed with (0 when the window does not follow the sizing rule).
    QSize DesignSize() const { return design_; }
    int DesignFontHeight() const { return designFontHeight_; }

  protected:
    // Places control at its design bounds, now and whenever the window is resized.
    void addControl(QWidget* control, QRect designBounds);
    // Gives the window definition another width; only before the first addControl.
    void setDesignWidth(int width);
    // The first half of the sizing rule: the window follows it from now on, with text
    // as its text control and fontHeight as that control's design font height
    // (pixels; negative: a character height).
    void followSizingRule(QWidget* text, int fontHeight);
    // The second half, run on each showing (magnification in percent).
    virtual void FormShow(int magnification);
    // A font of height pixels (negative: a character height) on control.
    static void setFontHeight(QWidget* control, int height);

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Control {
        QWidget* widget;
        QRect bounds;
    };
    QSize design_;
    std::function<int()> magnification_;
    std::vector<Control> controls_;
    QWidget* text_ = nullptr;
    int designFontHeight_ = 0;
};
