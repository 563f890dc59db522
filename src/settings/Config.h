#pragma once
// The program's settings in memory: every value the settings file keeps, and the check
// marks of the Options menu that mirror them. The main window's menu items show these
// fields and write them back when clicked; the settings file reads and writes them.
//
// The initial values of the members are the state before any settings are read (the
// menu's design states); a reading error leaves the keys it did not reach at these.
// SetDefaultConfig gives the defaults of a first run, which differ in a few places.

#include <QString>
#include <cstdint>

#include "RadioOptions.h"

// The light colours ("red", "green" or "yellow") as 24-bit values with red in the low byte.
struct LightColours {
    uint32_t dim;  // LedDimColor: dim lamps, lights out
    uint32_t lit;  // LedLitColor: lit lamps, frequency digits
};
// The pair of LEDColor: "red" and "green" give their pairs, any other name the yellow one.
LightColours LightColoursFor(const QString& ledColor);

struct TConfig {
    // The serial line and the option marks the radio code reads (MSHOWC, MStatus, MALWLP,
    // MPROGSTEP, MCU920, the transceiver group MDISU/MDEFU/MIMMU and the inter-character
    // delay group MICDNONE..MICD10). The port name is empty until the settings are read.
    RadioOptions radio{.SerialPortName = QString()};

    // Which speed item is ticked: 300 (M300b) or 2400 (M2400B). It follows SerSpeed when
    // that is 300 or 2400, and is left alone for any other speed.
    int SpeedItem = 2400;

    bool MENALL = false;            // "Enable all controls"           key EnableAllCmds
    bool MSHOWHAMLIB = false;       // "Show hamlib commands"          key ShowHamlibCmds
    bool MUSEUTC = false;           // "Use UTC time"                  key UseUTC (default TRUE)
    bool MTCHF = true;              // "TUNE when remote changes frequency"  key TuneAtRemoteFrequencyChange
    bool TuneOnRemoteFreq = false;  // what the remote server follows; set from MTCHF on reading
    bool MMAGAF = false;            // "Magnify all fonts"             key MagnifyAllFonts (default TRUE)

    QString LEDColor = QStringLiteral("yellow");  // MRed / MGreen / MYellow
    int FontMagnification = 100;                  // percent; MMAG100 .. MMAG200

    // The remote-control server's address (port 0..65535). A host beyond the loopback
    // range is the user's choice and is kept as it stands.
    QString TCPServerHost = QStringLiteral("127.0.0.1");
    uint16_t TCPServerPort = 4538;

    // The main window's saved client size and position in pixels (read as stored; the
    // window limits them to the screen when it is first shown).
    int WindowWidthCfg = 0;
    int WindowHeightCfg = 0;
    int WindowLeftCfg = 0;
    int WindowTopCfg = 0;

    // True once a settings file was read completely or the older file converted in this
    // run; close-down writes the settings only then.
    bool ConfigLoaded = false;

    bool operator==(const TConfig&) const = default;
};

// The font magnifications the menu offers; any other value reads as 100.
inline constexpr int FontMagnifications[] = {100, 110, 125, 150, 175, 200};
// The value itself when it is one of FontMagnifications, else 100.
int ValidFontMagnification(int percent);

// Puts the first-run defaults into config (port "/dev/ttyS0" at 2400 baud, no delay, all
// option marks off except "Use UTC time" and "Magnify all fonts", follow disabled, yellow
// lights, magnification 100, window 591 x 480 at 0, 0). Leaves TuneOnRemoteFreq, the
// server's host and port and ConfigLoaded alone.
void SetDefaultConfig(TConfig& config);
