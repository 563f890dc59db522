/*
 * A table of the Options menu items. Each item has a name, a radio group (null for a plain check
 * item), a getter that derives its tick from TConfig, a setter that applies a click, and a final
 * flag. The ticks are always derived from the settings, so the menu and TConfig cannot disagree.
 * FindOptionItem looks an item up by name.
 */
#include "OptionItems.h"

#include <algorithm>

namespace {

// A check item copies the clicked state straight into its bool field.
#define CHECK_ITEM(name, field, saves)                                 \
    {                                                                  \
        name, nullptr, [](const TConfig& c) { return c.field; },       \
            [](TConfig& c, bool checked) { c.field = checked; }, saves \
    }
// A radio item is ticked when the field equals its value; its setter ignores the checked state and
// sets the value, so clicking a ticked item sets the same value again.
#define RADIO_ITEM(name, group, field, value, saves)                    \
    {                                                                   \
        name, group, [](const TConfig& c) { return c.field == value; }, \
            [](TConfig& c, bool) { c.field = value; }, saves            \
    }

// Any port name other than these two exact paths ticks MCustom, whose setter changes nothing.
const QString ttyS0 = QStringLiteral("/dev/ttyS0");
const QString ttyS1 = QStringLiteral("/dev/ttyS1");

// The speed setters assign both SerSpeed and SpeedItem, so the tick and the line speed agree;
// MTCHF likewise sets TuneOnRemoteFreq with the mark.
const OptionItem Items[] = {
    {"Mttys0", "port", [](const TConfig& c) { return c.radio.SerialPortName == ttyS0; },
     [](TConfig& c, bool) { c.radio.SerialPortName = ttyS0; }, true},
    {"Mttys1", "port", [](const TConfig& c) { return c.radio.SerialPortName == ttyS1; },
     [](TConfig& c, bool) { c.radio.SerialPortName = ttyS1; }, true},
    {"MCustom", "port",
     [](const TConfig& c) { return c.radio.SerialPortName != ttyS0 && c.radio.SerialPortName != ttyS1; },
     [](TConfig&, bool) {}, false},
    {"M300b", "speed", [](const TConfig& c) { return c.SpeedItem == 300; },
     [](TConfig& c, bool) { c.radio.SerSpeed = c.SpeedItem = 300; }, true},
    {"M2400B", "speed", [](const TConfig& c) { return c.SpeedItem == 2400; },
     [](TConfig& c, bool) { c.radio.SerSpeed = c.SpeedItem = 2400; }, true},
    RADIO_ITEM("MICDNONE", "delay", radio.InterCharDelay, 0, false),
    RADIO_ITEM("MICD2", "delay", radio.InterCharDelay, 2, false),
    RADIO_ITEM("MICD5", "delay", radio.InterCharDelay, 5, false),
    RADIO_ITEM("MICD10", "delay", radio.InterCharDelay, 10, false),
    {"MTCHF", nullptr, [](const TConfig& c) { return c.MTCHF; },
     [](TConfig& c, bool checked) { c.MTCHF = c.TuneOnRemoteFreq = checked; }, true},
    CHECK_ITEM("MCU920", radio.MCU920, false),
    RADIO_ITEM("MDISU", "transceiver", radio.Transceiver, 0, true),
    RADIO_ITEM("MDEFU", "transceiver", radio.Transceiver, 1, true),
    RADIO_ITEM("MIMMU", "transceiver", radio.Transceiver, 2, true),
    CHECK_ITEM("MStatus", radio.MStatus, true),
    CHECK_ITEM("MUSEUTC", MUSEUTC, true),
    CHECK_ITEM("MPROGSTEP", radio.MPROGSTEP, false),
    CHECK_ITEM("MALWLP", radio.MALWLP, true),
    RADIO_ITEM("MRed", "colour", LEDColor, QLatin1String("red"), true),
    RADIO_ITEM("MGreen", "colour", LEDColor, QLatin1String("green"), true),
    // Any name other than red and green shows (and is written) as yellow.
    {"MYellow", "colour",
     [](const TConfig& c) {
         return c.LEDColor != QLatin1String("red") && c.LEDColor != QLatin1String("green");
     },
     [](TConfig& c, bool) { c.LEDColor = QStringLiteral("yellow"); }, true},
    RADIO_ITEM("MMAG100", "magnification", FontMagnification, 100, true),
    RADIO_ITEM("MMAG110", "magnification", FontMagnification, 110, true),
    RADIO_ITEM("MMAG125", "magnification", FontMagnification, 125, true),
    RADIO_ITEM("MMAG150", "magnification", FontMagnification, 150, true),
    RADIO_ITEM("MMAG175", "magnification", FontMagnification, 175, true),
    RADIO_ITEM("MMAG200", "magnification", FontMagnification, 200, true),
    CHECK_ITEM("MMAGAF", MMAGAF, true),
    CHECK_ITEM("MENALL", MENALL, true),
    CHECK_ITEM("MSHOWC", radio.MSHOWC, false),
    CHECK_ITEM("MSHOWHAMLIB", MSHOWHAMLIB, true),
};

#undef CHECK_ITEM
#undef RADIO_ITEM

}  // namespace

std::span<const OptionItem> OptionItems() {
    return Items;
}

const OptionItem* FindOptionItem(std::string_view name) {
    // A linear search with an exact, case-sensitive name comparison.
    const auto it = std::find_if(std::begin(Items), std::end(Items),
                                 [name](const OptionItem& item) { return name == item.name; });
    // Returns a pointer into the static table, or nullptr for an unknown name.
    return it == std::end(Items) ? nullptr : it;
}
