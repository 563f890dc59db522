#pragma once
// The program's start: the language, the version, the folders, the installation
// check and the creation of the main window, in that order. main() shows the window
// and runs the event loop.

#include <memory>

#include "MainWindow.h"
#include "RemoteProgram.h"

class QApplication;

struct ProgramStart {
    std::unique_ptr<RadioProgram> program;  // the owners the window works with
    std::unique_ptr<RemoteProgram> remote;  // the remote-control server on them
    std::unique_ptr<TTRP> window;           // null when the program must end
    int exitStatus = 0;                     // the status to end with when window is null
};

// Runs the start-up for the application's command line and environment. A language code
// of the command line that leaves the texts English is said in one line on standard
// error. A failed installation check shows its one error box and ends with status 1
// before any window exists; the per-user folders stay created.
ProgramStart StartProgram(QApplication& app, UserDialogs& dialogs);
