/*
 * Edits the serial port name kept in the shared settings: MCustomClick shows the window and fills
 * the field from config_, and BOKClick writes the normalised name back, runs the save callback and
 * hides the window. BOKClick is reached from the button, from Return in the field, or from a focus
 * move to another control. Because BOKClick does nothing once the window is hidden, several
 * triggers of the same edit store the name once.
 */
#include "PortNameDialog.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

#include "Config.h"

TFSerPort::TFSerPort(QWidget* owner, TConfig& config, std::function<void()> saveConfig,
                     std::function<int()> magnification)
    : TSmallWindow(owner, "FSerPort", QStringLiteral("Enter port name:"), QSize(276, 68),
                   std::move(magnification)),
      config_(config),
      saveConfig_(std::move(saveConfig)) {
    setWindowFlag(Qt::Dialog);
    ESer = new QLineEdit(this);
    ESer->setObjectName(QStringLiteral("ESer"));
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    ESer->setFont(f);
    addControl(ESer, QRect(0, 0, 276, 46));
    // The negative height is taken as its absolute value, 19 pixels, and is magnified anew on each
    // showing.
    followSizingRule(ESer, -19);
    BOK = new QPushButton(QStringLiteral("&OK"), this);
    BOK->setObjectName(QStringLiteral("BOK"));
    BOK->setFont(QFont(QStringLiteral("Sans")));
    setFontHeight(BOK, -13);
    addControl(BOK, QRect(0, 46, 276, 22));

    connect(ESer, &QLineEdit::returnPressed, this, &TFSerPort::BOKClick);
    connect(BOK, &QPushButton::clicked, this, &TFSerPort::BOKClick);
    ESer->installEventFilter(this);
}

QString TFSerPort::PortNameFromText(const QString& text) {
    // "ttyS0" gives "/dev/ttyS0"; "/tmp/vport" and "x/dev/y" are kept as typed.
    if (text.startsWith(QLatin1Char('/')) || text.contains(QLatin1String("/dev"))) return text;
    return QStringLiteral("/dev/") + text;
}

void TFSerPort::MCustomClick() {
    ShowInFront();
    ESer->setText(config_.radio.SerialPortName);
    ESer->setFocus();
}

void TFSerPort::BOKClick() {
    if (!isVisible()) return;
    config_.radio.SerialPortName = PortNameFromText(ESer->text());
    if (saveConfig_) saveConfig_();
    hide();
}

bool TFSerPort::eventFilter(QObject* watched, QEvent* event) {
    // The end of editing: the focus moves to another control of this dialog. Leaving
    // the whole window (another window activated, the dialog closed) confirms nothing.
    if (watched == ESer && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) BOKClick();
    }
    return TSmallWindow::eventFilter(watched, event);
}
