#pragma once
// The Options menu items that mirror a setting, without widgets: for each item, whether
// TConfig shows it ticked and what its click changes in TConfig. The main window builds
// its checkable actions by these names, sets every check mark from Ticked after the
// settings are read (connected to `triggered`, so no handler runs), and on a click calls
// Click before the item's own handler (port dialog, status poll, colour, follow, ...).
//
// Radio groups (exclusive): the port (Mttys0, Mttys1, MCustom), the speed (M300b,
// M2400B), the inter-character delay (MICDNONE, MICD2, MICD5, MICD10), the transceiver
// follow (MDISU, MDEFU, MIMMU), the light colour (MRed, MGreen, MYellow) and the font
// magnification (MMAG100 .. MMAG200).

#include <span>
#include <string_view>

#include "Config.h"

struct OptionItem {
    const char* name;   // the menu item's name, e.g. "MSHOWC", "M300b", "MMAG125"
    const char* group;  // the radio group's name, or nullptr for a check item
    bool (*Ticked)(const TConfig&);
    // A check item stores checked; a radio item makes its value the group's (checked is
    // then true). MCustom changes nothing: its port-name dialog sets the name.
    void (*Click)(TConfig&, bool checked);
    // Whether the item's click writes the settings at once. The others (MSHOWC, the
    // delay items, MCU920, MPROGSTEP and MCustom, whose dialog saves on OK) leave their
    // change to the next save.
    bool savesOnClick;
};

// Every mirroring item, in menu order.
std::span<const OptionItem> OptionItems();
// The item of that name, or nullptr.
const OptionItem* FindOptionItem(std::string_view name);
