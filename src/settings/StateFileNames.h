#pragma once
// Names of state and channel files: the name proposed when a state is saved, the
// channel list of the Channels menu and the own files of the 500 and 2182 keys. All
// listings are sorted and match their patterns case-sensitively, so the result never
// depends on the order the file system returns entries in.

#include <QList>
#include <QString>

#include "RadioState.h"

// The mode's name in proposed file names: 1 "USB" .. 7 "TELEX", 8 "500", 9 "2182";
// any other code gives an empty name.
QString ModeName(int32_t mode);

// The name proposed for saving state, from the texts the RX and TX displays show (kHz
// with one or two decimals, or "CHN." and the channel number):
//   frequency part "-" mode part ".dat", e.g. 14200.0-USB.dat, 14200.0-TXOFF-USB.dat,
//   8414.5-8416.5-USB-LSB.dat; a channel (RXFreq below 0): CHN.12-.dat.
QString ProposedStateFileName(const TRadioState& state, const QString& rxText, const QString& txText);

// A text shown as itself in a menu caption ("&" doubled, so it marks no accelerator).
QString MenuCaptionText(const QString& text);

// One item of the Channels menu. An item with an empty fileName has no click action.
struct ChannelItem {
    QString name;      // the channel's name: the file name without ".dat"
    QString caption;   // the menu caption: name with "&" doubled
    QString fileName;  // the file in the channels folder, as it is named there
    bool operator==(const ChannelItem&) const = default;
};

// The files of folder whose names end in ".dat" (lower case), sorted by channel name
// without regard to letter case (names equal apart from case: the one sorting first by
// code point is listed, the other left out). An empty folder gives the one item
// "No channels defined" without a file.
QList<ChannelItem> ListChannels(const QString& folder);

// The own file of a key in the states folder: the first file, by code point order, whose
// name begins with prefix ("F500-" or "F2182-", case-sensitive).
struct OwnKeyFile {
    bool found = false;
    QString fileName;  // without folder
    QString caption;   // what the key shows (when found)
};
// caption: the part of the name after prefix and before the first ".dat", cut to 6
// characters; emptyCaption when that part is empty or the name holds no ".dat".
OwnKeyFile FindOwnKeyFile(const QString& folder, const QString& prefix, const QString& emptyCaption);
