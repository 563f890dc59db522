#pragma once
// TFTCP: the dialog "Enter address:port" in which the user sets the remote-control
// server's address (FTCP in the window definition). Not modal; created when first
// opened, then only hidden; not scaled by the font magnification.

#include <QWidget>
#include <functional>

#include "ServerAddress.h"

class QLineEdit;
class QPushButton;
class UserDialogs;

class TFTCP : public QWidget {
    Q_OBJECT
  public:
    static constexpr int ClientW = 238;
    static constexpr int ClientH = 79;
    static constexpr int ButtonH = 25;

    explicit TFTCP(UserDialogs& dialogs, QWidget* parent = nullptr);

    // The edit filled with host, ':' and port, and the dialog shown.
    void ShowFor(const QString& host, uint16_t port);

    // OK: a text of the form address:port (port 1..65535) goes to Accepted and the dialog
    // hides. Anything else turns the edit's text red, shows "Invalid syntax, use
    // address:port" in a modal box, empties the edit and turns its text black again; the
    // dialog stays open and nothing else changes.
    void BOKClick();
    std::function<void(const ServerAddress& address)> Accepted;

    QLineEdit* EDADDPORT;
    QPushButton* BOK;

  private:
    void SetEditColour(const QColor& colour);

    UserDialogs& dialogs_;
};
