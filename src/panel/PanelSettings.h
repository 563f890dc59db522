#pragma once
// The settings the main window starts from and keeps up to date: the radio options
// (the check marks the radio code reads) and the panel's own values. A stand-in for
// the program's settings record until the settings file is bound to the window: the
// window reads these values at creation, mirrors every check mark of the Options menu
// into them, and hands them to the save hook whenever a setting is saved.

#include <QString>

#include "RadioOptions.h"

struct PanelSettings {
    RadioOptions Radio;

    bool ConfigLoaded = false;  // the settings were read at start-up (close-down saves them)

    QString LEDColor = QStringLiteral("yellow");  // "red", "green" or "yellow"
    int FontMagnification = 100;                  // 100, 110, 125, 150, 175 or 200
    bool MagnifyAllFonts = true;                  // MMAGAF
    bool EnableAllCmds = false;                   // MENALL
    bool UseUTC = true;                           // MUSEUTC
    bool ShowHamlibCmds = false;                  // MSHOWHAMLIB
    bool TuneAtRemoteFrequencyChange = false;     // MTCHF

    // The main window's saved client size and position (MainWindowWidth ... Top).
    int WindowWidthCfg = 591;
    int WindowHeightCfg = 480;
    int WindowLeftCfg = 0;
    int WindowTopCfg = 0;
};
