// The window's side of the power operations: the keys bound to the panel's operations,
// the power items of "Other functions", and the looks the power operations ask for.

#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>

#include "MainWindow.h"
#include "PanelLayout.h"

void TTRP::ConnectKeys() {
    for (std::size_t i = 0; i < PanelKeyCount; ++i) {
        const auto key = static_cast<PanelKey>(i);
        TJButton* button = findChild<TJButton*>(
            QString::fromLatin1(PanelKeyName(key).data(), static_cast<qsizetype>(PanelKeyName(key).size())));
        keyButtons_[i] = button;
        if (!button) continue;
        connect(button, &TJButton::clicked, this, [this, key] { ops_.Keys().Click(key); });
    }
    // The key, its caption and its picture all power off with the link closed.
    BONOFF->ForwardPartClicks(true);
    PowerControl& power = ops_.Power();
    connect(MenuItem(QStringLiteral("MRECCU")), &QAction::triggered, this, [&power] { power.MRECCUClick(); });
    connect(MenuItem(QStringLiteral("MRESET")), &QAction::triggered, this, [&power] { power.MRESETClick(); });
    connect(MenuItem(QStringLiteral("MSTDORMST")), &QAction::triggered, this,
            [&power] { power.MSTDORMSTClick(); });
}

void TTRP::SetKeyCaption(PanelKey key, const QString& caption) {
    if (TJButton* button = KeyButton(key)) button->SetCaption(caption);
}

void TTRP::SetKeyColor(PanelKey key, unsigned bgr) {
    if (TJButton* button = KeyButton(key)) button->SetColor(layout::FromBgr(bgr));
}

void TTRP::ClearKeyColor(PanelKey key) {
    if (TJButton* button = KeyButton(key)) button->SetColor(QColor());
}

void TTRP::SetKeyEnabled(PanelKey key, bool enabled) {
    if (TJButton* button = KeyButton(key)) button->setEnabled(enabled);
}

void TTRP::SetMenuItemEnabled(const QString& name, bool enabled) {
    if (QAction* item = MenuItem(name)) item->setEnabled(enabled);
}

void TTRP::BlankDisplays() {
    PutRXString(QString());
    PutTXString(QString());
}

void TTRP::ShowPowerOff() {
    BlankDisplays();
    RXFreq10H->clear();
    SetSmeter(0);
    SetPmeter(0);
    DisableAllControls();
    BTXONOFF->SetColor(QColor());
    MSG->setEnabled(false);
    MenuItem(QStringLiteral("MCU920"))->setEnabled(false);
    BONOFF->setEnabled(true);
}
