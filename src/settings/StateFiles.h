#pragma once
// The files of one radio state each: the last state ("LastState.dat" in the per-user
// folder), state files in the states folder, channel files in the channels folder and
// the own files of the 500 and 2182 keys ("F500-*" and "F2182-*" in the states folder).
// Every file is the 64-byte image of a TRadioState and nothing else.
//
// Reading a file: 64 bytes or more are read as the state (the first 64). A file of 1 to
// 63 bytes is an older state file: its bytes replace the leading bytes of a copy of
// CurState, and when the name ends in ".dat" the file is rewritten at once as the full
// 64 bytes (a file of another name is used but never rewritten). The copy becomes
// CurState only when that succeeded; a failed rewrite is reported in a box and the
// operation stops without sending anything. A file of 0 bytes, or one that cannot be
// opened or read, is unreadable: it is reported in the log, never rewritten, and
// CurState stays as it was.
//
// Writes go through SafeFile (a failed write leaves the old file) and are reported in a
// message box; log lines go to the message log. The file code processes no events: the
// operation that loads a file shows its log lines with its next event pass (the power-on
// right after loading the last state, a restore with its first step).

#include <QList>
#include <QString>

#include "StateFileNames.h"
#include "UserFolders.h"

class Transceiver;
class UserDialogs;

// What the state files need from the main window.
class StateFilesHost {
  public:
    virtual ~StateFilesHost() = default;
    // Sends CurState to the radio (the radio's RestoreState). It may set KeyState. Its
    // first event pass shows the lines the loading logged.
    virtual void RestoreState() = 0;
    // The AGC key's LastAGC becomes agc (after the last state was loaded).
    virtual void SetLastAGC(int32_t agc) = 0;
    // Rebuild the Channels menu from items, one menu item each in list order, with
    // ChannelItem::caption as caption; a click calls StateFiles::LoadChannel with the
    // item's fileName (an item without fileName does nothing).
    virtual void ShowChannels(const QList<ChannelItem>& items) = 0;
    // The 500 and 2182 keys show these captions.
    virtual void ShowOwnKeyCaptions(const QString& caption500, const QString& caption2182) = 0;
};

class StateFiles {
  public:
    static constexpr const char* LastStateFileName = "LastState.dat";
    static constexpr const char* Own500Prefix = "F500-";
    static constexpr const char* Own2182Prefix = "F2182-";

    // radio: CurState, PrevState, KeyState, Step10Display, the message log (its host)
    // and the panel (UpdatePanel, EnableAllControls, SetActiveButtons).
    StateFiles(Transceiver& radio, const UserFolders& folders, UserDialogs& dialogs, StateFilesHost& host);

    QString LastStatePath() const { return folders_.ConfigDir + QLatin1String(LastStateFileName); }

    // Writes CurState to LastState.dat; "Can't write last state file." on failure, in a
    // box, or with failure given, there and no box.
    bool SaveLastState(QString* failure = nullptr);

    // Power-on: CurState from LastState.dat, or the defaults when there is none. A short
    // or unreadable file keeps a CurState whose RXFreq is not 0 (with the programmable
    // step reset to 10 kHz, off) and gives the defaults otherwise; it is not rewritten
    // (the next save writes the full record). Then PrevState := CurState, LastAGC := AGC,
    // Step10Display := (TuneStep is 10), LastStateLoaded := true.
    // No file carries a transmission: every state written has Transmitting 0, and a
    // state or channel read (the last state at power-on too) keeps Transmitting as it
    // was in CurState.
    void LoadLastState();
    bool LastStateLoaded = false;

    // Lists the channels folder (see ListChannels), keeps the list and hands it to the
    // host to rebuild the Channels menu.
    const QList<ChannelItem>& LoadChannelsDir();
    const QList<ChannelItem>& Channels() const { return channels_; }
    // File > Reload channels directory.
    void MRELCHClick() { LoadChannelsDir(); }

    // A click on a Channels item: loads the channel file of that name (a missing or
    // unreadable one keeps CurState, "File not found." for a missing one), then
    // PrevState := CurState, KeyState := ksNormal, RestoreState (which may set KeyState),
    // UpdatePanel, EnableAllControls, SetActiveButtons.
    void LoadChannel(const QString& fileName);

    // File > Load state: the open dialog in the states folder; cancel, a missing or an
    // unreadable file ends it. Else RestoreState, then KeyState := ksNormal, UpdatePanel,
    // EnableAllControls, SetActiveButtons. PrevState is not touched.
    void MLSTATEClick();

    // File > Save state or Save channel: the save dialog (states or channels folder)
    // with the proposed name; ".dat" is added to a name without extension (asking
    // before replacing a file of that name); CurState is written ("Can't write state
    // file." on failure). Then, written or not, the channel list is rebuilt (channel) or
    // the own key files looked up again (state). Cancel ends it without either.
    // rxText / txText: what the RX and TX displays show, without surrounding blanks.
    enum class SaveTarget { State, Channel };
    void MSSTATEClick(SaveTarget target, const QString& rxText, const QString& txText);

    // Looks up the own key files and gives the host the captions: a found file's label,
    // or "500" / "2182" when there is none (the file name then keeps its old text).
    void CheckOwnF();
    bool Own500Found = false;
    bool Own2182Found = false;
    QString Own500File;  // name without folder
    QString Own2182File;
    QString Own500Caption = QStringLiteral("500");
    QString Own2182Caption = QStringLiteral("2182");

    // The 500 or 2182 key with an own file: loads it into CurState (a missing or
    // unreadable file keeps CurState). False only when an older file could not be
    // rewritten: the key handler then sends nothing.
    enum class OwnKey { Key500, Key2182 };
    bool LoadFFile(OwnKey key);

  private:
    enum class LoadResult { Loaded, Missing, Unreadable, RewriteFailed };
    LoadResult loadStateFile(const QString& path);
    void reportWriteFailure(const QString& path, const QString& reason);
    void log(const QString& text);
    void sendAndShow(bool keyStateNormalAfterRestore);

    Transceiver& radio_;
    UserFolders folders_;
    UserDialogs& dialogs_;
    StateFilesHost& host_;
    QList<ChannelItem> channels_;
};
