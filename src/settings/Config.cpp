/*
 * Default configuration values, and lookups that turn stored LED colour names and font
 * magnifications into values the program uses.
 */
#include "Config.h"

#include <algorithm>
#include <iterator>

// "red" and "green" each have their own pair; any other name, including "yellow" and an empty one,
// gives the last pair.
LightColours LightColoursFor(const QString& ledColor) {
    if (ledColor == QLatin1String("red")) return {0x000080, 0x0000FF};
    if (ledColor == QLatin1String("green")) return {0x008000, 0x00FF00};
    return {0x008080, 0x00FFFF};
}

// A percentage not found in FontMagnifications, such as 97, falls back to 100.
int ValidFontMagnification(int percent) {
    return std::find(std::begin(FontMagnifications), std::end(FontMagnifications), percent) !=
                   std::end(FontMagnifications)
               ? percent
               : 100;
}

// SpeedItem is set to the same 2400 as SerSpeed.
void SetDefaultConfig(TConfig& c) {
    c.radio.SerialPortName = QStringLiteral("/dev/ttyS0");
    c.radio.SerSpeed = 2400;
    c.SpeedItem = 2400;
    c.radio.InterCharDelay = 0;
    c.MTCHF = false;
    c.radio.MCU920 = false;
    c.radio.MStatus = false;
    c.radio.MPROGSTEP = false;
    c.radio.MALWLP = false;
    c.MENALL = false;
    c.radio.MSHOWC = false;
    c.MSHOWHAMLIB = false;
    c.radio.Transceiver = 0;
    c.MUSEUTC = true;
    c.LEDColor = QStringLiteral("yellow");
    c.FontMagnification = 100;
    c.MMAGAF = true;
    c.WindowLeftCfg = 0;
    c.WindowTopCfg = 0;
    c.WindowWidthCfg = 591;
    c.WindowHeightCfg = 480;
}
