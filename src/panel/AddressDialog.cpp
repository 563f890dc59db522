/*
 * Builds the address dialog as a fixed-size window, with one large edit above a full-width OK
 * button, each placed by hand from ClientW, ClientH and ButtonH. ShowFor fills the edit and brings
 * the window forward. BOKClick parses the text, then either hands the address to the Accepted
 * callback or reports the error through the shared UserDialogs.
 */
#include "AddressDialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "UserDialogs.h"

TFTCP::TFTCP(UserDialogs& dialogs, QWidget* parent) : QWidget(parent, Qt::Dialog), dialogs_(dialogs) {
    setObjectName(QStringLiteral("FTCP"));
    setWindowTitle(QStringLiteral("Enter address:port"));
    setFixedSize(ClientW, ClientH);

    EDADDPORT = new QLineEdit(this);
    EDADDPORT->setObjectName(QStringLiteral("EDADDPORT"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    EDADDPORT->setFont(font);
    // The edit takes the 54 pixels above the button (79 - 25).
    EDADDPORT->setGeometry(0, 0, ClientW, ClientH - ButtonH);

    BOK = new QPushButton(QStringLiteral("OK"), this);
    BOK->setObjectName(QStringLiteral("BOK"));
    BOK->setGeometry(0, ClientH - ButtonH, ClientW, ButtonH);
    BOK->setDefault(true);
    connect(BOK, &QPushButton::clicked, this, &TFTCP::BOKClick);
    // Return in the edit runs the same check as the button.
    connect(EDADDPORT, &QLineEdit::returnPressed, this, &TFTCP::BOKClick);
}

void TFTCP::ShowFor(const QString& host, uint16_t port) {
    EDADDPORT->setText(ServerAddressText(host, port));
    show();
    raise();
    activateWindow();
}

void TFTCP::SetEditColour(const QColor& colour) {
    QPalette palette = EDADDPORT->palette();
    palette.setColor(QPalette::Text, colour);
    EDADDPORT->setPalette(palette);
}

void TFTCP::BOKClick() {
    const std::optional<ServerAddress> address = ParseServerAddress(EDADDPORT->text());
    if (!address) {
        SetEditColour(Qt::red);
        //% "Invalid syntax, use address:port"
        dialogs_.ShowMessage(windowTitle(), qtTrId("utcp.invalidsyntax"), UserDialogs::Icon::Warning);
        EDADDPORT->clear();
        SetEditColour(Qt::black);
        return;
    }
    // Accepted may be unset, and the dialog then only hides.
    if (Accepted) Accepted(*address);
    hide();
}
