// The main window's side of the state files: the Channels menu and the captions of
// the own 500 and 2182 keys.

#include <QAction>
#include <QMenu>

#include "MainWindow.h"

void TTRP::ShowChannels(const QList<ChannelItem>& items) {
    QMenu* menu = MenuItem(QStringLiteral("MChannels"))->menu();
    menu->clear();
    for (const ChannelItem& item : items) {
        // The caption has its "&" doubled; the file is found by its own name.
        QAction* action = menu->addAction(item.caption);
        const QString fileName = item.fileName;
        if (fileName.isEmpty()) continue;  // the "No channels defined" line
        connect(action, &QAction::triggered, this, [this, fileName] { files_.LoadChannel(fileName); });
    }
}

void TTRP::ShowOwnKeyCaptions(const QString& caption500, const QString& caption2182) {
    B500->SetCaption(caption500);
    B2182->SetCaption(caption2182);
}
