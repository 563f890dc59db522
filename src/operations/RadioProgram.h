#pragma once
// The owners of the program's state, built once by main() (and by tests) and handed to
// the main window: the settings and their file, the panel's operations, the transceiver
// (the CU link, the radio state, the entry state) and the state files. The window
// attaches itself to the operations as their display.

#include "Config.h"
#include "ConfigFile.h"
#include "FrontPanel.h"
#include "StateFiles.h"
#include "Transceiver.h"
#include "UserDialogs.h"
#include "UserFolders.h"

struct RadioProgram {
    RadioProgram(const UserFolders& folders, UserDialogs& dialogs)
        : configFile(config, folders, dialogs),
          panel(trx, files, config, configFile, dialogs),
          trx(panel, panel, panel, config.radio),
          files(trx, folders, dialogs, panel) {}
    RadioProgram(const RadioProgram&) = delete;
    RadioProgram& operator=(const RadioProgram&) = delete;

    // Declared in the order of construction: the operations keep references to the
    // transceiver and the files, which keep references back; none is used before all
    // are built.
    TConfig config;
    ConfigFile configFile;
    FrontPanel panel;
    Transceiver trx;
    StateFiles files;
};
