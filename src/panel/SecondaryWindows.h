#pragma once
// The main window's small windows, created once, after the main window, in the order
// of the program's start (about box, licence, manual, rename dialog, port-name dialog,
// copy dialog, state manager), and the menu items that open them:
//   File > Manage states (MMANST), File > Manage channels (MMANCH)  -> UMGR
//   Options > RS232 Port > Custom... (MCustom)                        -> FSerPort
//   Help > About (MABOUT), Help > Manual (MMAN), Help > GNU License (MGNULIC)
// The hidden item Adjust beeper sound level (MSETBEEP) does nothing.
//
// The windows belong to the main window (they stay in front of it) and are destroyed
// with this object, before the main window's own parts they use.

#include <QString>
#include <memory>

#include "StateManagerFiles.h"

class TTRP;
class TFAbout;
class TFGNU;
class TFMAN;
class TFNEWN;
class TFSerPort;
class TUMGR;
class TFCOPY;

class SecondaryWindows {
  public:
    // versionText: the main window caption's version text, for the about box. The
    // manual's language comes from this process's command line and environment.
    SecondaryWindows(TTRP& main, const QString& versionText);
    ~SecondaryWindows();

    // File > Manage states / Manage channels: open the manager on that folder.
    void MMANSTClick();
    void MMANCHClick();

    StateManagerFiles Files;
    std::unique_ptr<TFAbout> FAbout;
    std::unique_ptr<TFGNU> FGNU;
    std::unique_ptr<TFMAN> FMAN;
    std::unique_ptr<TFNEWN> FNEWN;
    std::unique_ptr<TFSerPort> FSerPort;
    std::unique_ptr<TFCOPY> FCOPY;  // made before the manager, which opens it
    std::unique_ptr<TUMGR> UMGR;
};
