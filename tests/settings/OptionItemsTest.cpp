// The Options menu description: every radio group shows exactly one ticked item for the
// values the settings can hold, and a click changes the setting its item mirrors.
#include <gtest/gtest.h>

#include <map>

#include "OptionItems.h"

namespace {

// How many items of each radio group are ticked.
std::map<std::string, int> tickedPerGroup(const TConfig& c) {
    // operator[] creates an entry at 0 the first time a group is seen, so a group with no ticked
    // item still appears and fails the check for 1. Items without a group are skipped.
    std::map<std::string, int> ticked;
    for (const OptionItem& item : OptionItems())
        if (item.group) ticked[item.group] += item.Ticked(c) ? 1 : 0;
    return ticked;
}

TEST(OptionItems, EveryGroupShowsOneItemAfterReadingOrDefaults) {
    TConfig c;
    SetDefaultConfig(c);
    for (const auto& [group, count] : tickedPerGroup(c)) EXPECT_EQ(count, 1) << group;
    // No radio item holds this port name, so MCustom is ticked; the unknown colour shows as
    // yellow. Each group still has exactly one tick.
    c.radio.SerialPortName = QStringLiteral("/dev/ttyUSB0");
    c.LEDColor = QStringLiteral("blue");
    EXPECT_TRUE(FindOptionItem("MCustom")->Ticked(c));
    EXPECT_TRUE(FindOptionItem("MYellow")->Ticked(c));
    for (const auto& [group, count] : tickedPerGroup(c)) EXPECT_EQ(count, 1) << group;
}

TEST(OptionItems, EachRadioItemSelectsItself) {
    for (const OptionItem& item : OptionItems()) {
        if (!item.group || std::string_view(item.name) == "MCustom") continue;
        TConfig c;
        SetDefaultConfig(c);
        // Fresh defaults for each item, so one item's click cannot hide another item's tick.
        item.Click(c, true);
        EXPECT_TRUE(item.Ticked(c)) << item.name;
        EXPECT_EQ(tickedPerGroup(c)[item.group], 1) << item.name;
    }
}

TEST(OptionItems, CheckItemsStoreTheirMark) {
    TConfig c;
    for (const char* name : {"MTCHF", "MUSEUTC", "MMAGAF", "MENALL", "MSHOWHAMLIB"}) {
        const OptionItem* item = FindOptionItem(name);
        ASSERT_NE(item, nullptr) << name;
        item->Click(c, true);
        EXPECT_TRUE(item->Ticked(c)) << name;
        item->Click(c, false);
        EXPECT_FALSE(item->Ticked(c)) << name;
    }
    FindOptionItem("MSHOWC")->Click(c, true);
    FindOptionItem("MStatus")->Click(c, true);
    EXPECT_TRUE(c.radio.MSHOWC && c.radio.MStatus);
    // Clicking MTCHF on also sets TuneOnRemoteFreq.
    FindOptionItem("MTCHF")->Click(c, true);
    EXPECT_TRUE(c.TuneOnRemoteFreq);
    FindOptionItem("M300b")->Click(c, true);
    EXPECT_EQ(c.radio.SerSpeed, 300);
    FindOptionItem("MMAG175")->Click(c, true);
    EXPECT_EQ(c.FontMagnification, 175);
    FindOptionItem("MDEFU")->Click(c, true);
    EXPECT_EQ(c.radio.Transceiver, 1);
    // An unknown name gives nullptr, which the ASSERT_NE in the loop above relies on to stop.
    EXPECT_EQ(FindOptionItem("MNOSUCH"), nullptr);
}

}  // namespace
