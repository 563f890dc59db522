#pragma once
// The main window's small windows, each built the first time it is reached (by its menu
// item, or by the state manager for its rename and copy dialogs), and the menu items
// that open them:
//   File > Manage states (MMANST), File > Manage channels (MMANCH)  -> UMGR
//   Options > RS232 Port > Custom... (MCustom)                        -> FSerPort
//   Help > About (MABOUT), Help > Manual (MMAN), Help > GNU License (MGNULIC)
// The hidden item Adjust beeper sound level (MSETBEEP) does nothing.
//
// The windows belong to the main window (they stay in front of it) and are destroyed
// with this object, before the main window's own parts they use.

#include <QObject>
#include <QString>
#include <functional>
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

// A window built the first time it is reached, then kept.
template <typename T>
class OnDemand {
  public:
    explicit OnDemand(std::function<std::unique_ptr<T>()> make) : make_(std::move(make)) {}

    T& operator*() {
        if (!made_) made_ = make_();
        return *made_;
    }
    T* operator->() { return &**this; }
    bool Built() const { return made_ != nullptr; }

  private:
    std::function<std::unique_ptr<T>()> make_;
    std::unique_ptr<T> made_;
};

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
    OnDemand<TFAbout> FAbout;
    OnDemand<TFGNU> FGNU;
    OnDemand<TFMAN> FMAN;
    OnDemand<TFNEWN> FNEWN;
    OnDemand<TFSerPort> FSerPort;
    OnDemand<TFCOPY> FCOPY;  // before the manager, which opens it: gone after it
    OnDemand<TUMGR> UMGR;

  private:
    QObject menuItems_;  // the menu items' connections, gone with this object
};
