#pragma once
// FSerPort: the port-name dialog behind Options > RS232 Port > Custom..., "Enter port
// name:". OK (the button, Return in the field, or moving the focus out of the field
// within the dialog) takes the typed name as the serial port name, with "/dev/" put
// in front unless it is a full path or already holds "/dev", saves the settings (the
// main window's caption then shows the name) and hides the dialog. The port that is open stays as
// it is: the name is used the next time the port is opened.

#include "SmallWindow.h"

class QLineEdit;
class QPushButton;
struct TConfig;

class TFSerPort : public TSmallWindow {
    Q_OBJECT
  public:
    // saveConfig writes the settings file (the main window's SaveConfig).
    TFSerPort(QWidget* owner, TConfig& config, std::function<void()> saveConfig,
              std::function<int()> magnification);

    // The port name for a typed text: the text itself when it starts with "/" (a full
    // path, such as a link to a pseudo-terminal) or contains "/dev" anywhere, otherwise
    // "/dev/" + the text ("" gives "/dev/").
    static QString PortNameFromText(const QString& text);

    // Options > RS232 Port > Custom...: shows the dialog, then puts the present port
    // name into the field.
    void MCustomClick();
    // Confirms the name (only while the dialog is open, so that a second confirmation
    // of the same editing, as the focus leaves the field, changes nothing).
    void BOKClick();

    QLineEdit* ESer;
    QPushButton* BOK;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    TConfig& config_;
    std::function<void()> saveConfig_;
};
