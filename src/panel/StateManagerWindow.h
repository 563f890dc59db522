#pragma once
// UMGR: the state manager window, in which the user tidies the stored state files or
// the channel files: rename, copy, delete, and move a file to the other folder. File >
// Manage states opens it on the states folder ("State manager", tag 0), File > Manage
// channels on the channels folder ("Channel Manager", tag 1). The file operations are
// StateManagerFiles'; this window lists the folder, binds the buttons and opens the
// rename and copy dialogs.
//
// Buttons: SPREN, SPCOPY and the move button (SPMOVE2CH in the state manager,
// SPMOVE2ST in the channel manager) are usable from a selection in the list until the
// window next becomes the active one; SPDEL1 and BDONE always. Done hides the window;
// in the channel manager it also has the Channels menu rebuilt.
//
// Sizing: each showing scales the window's width (from its list's design width) and
// the list's font by the font magnification, keeps the height and centres the window
// on the screen.

#include "SmallWindow.h"
#include "StateManagerFiles.h"

class QListWidget;
class QPushButton;
class QToolButton;
class TFCOPY;
class TFNEWN;

class TUMGR : public TSmallWindow {
    Q_OBJECT
  public:
    static constexpr int ListDesignWidth = 254;
    static constexpr int ListDesignHeight = 144;
    static constexpr int ListDesignFontHeight = 14;

    TUMGR(QWidget* owner, StateManagerFiles& files, TFNEWN& rename, TFCOPY& copy,
          std::function<int()> magnification);

    // Opens the manager on a folder: caption, the list read afresh, the tag, the move
    // button towards the other folder; then shows it (or brings it to the front).
    void Open(StateManagerFiles::Folder folder);
    // 0 while it is the state manager, 1 while it is the channel manager.
    int Tag() const { return static_cast<int>(folder_); }

    // Reads the folder afresh into the list (the selection is gone afterwards).
    void ReadList();
    // The selected file's full path (folder + name), empty when none is selected.
    QString SelectedFile() const;
    // Selects the entry of that name; false when the list has none.
    bool Select(const QString& name);

    // Handlers.
    void FormActivate();
    void TFLBSelectionChange();
    void SPDELClick();
    void SPMOVEClick(QToolButton* sender);
    void SPRENClick();
    void SPCOPYClick();
    void BDONEClick();

    // Runs when the channel manager is closed with Done (the main window rebuilds its
    // Channels menu).
    std::function<void()> ChannelsDone;

    QListWidget* TFLB;
    QToolButton *SPREN, *SPCOPY, *SPMOVE2ST, *SPMOVE2CH, *SPDEL1;
    QPushButton* BDONE;

  protected:
    void FormShow(int magnification) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QToolButton* makeButton(const char* name, const QString& hint, QRect bounds, int picture);
    void setSelectionButtons(bool enabled);

    StateManagerFiles& files_;
    TFNEWN& rename_;
    TFCOPY& copy_;
    StateManagerFiles::Folder folder_ = StateManagerFiles::Folder::States;
};
