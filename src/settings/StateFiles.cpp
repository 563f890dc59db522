#include "StateFiles.h"

#include <QFileInfo>
#include <algorithm>

#include "LinkHost.h"
#include "PanelActions.h"
#include "PanelView.h"
#include "SafeFile.h"
#include "Transceiver.h"
#include "UserDialogs.h"

namespace {

constexpr qsizetype StateFileSize = RadioStateSize;

// A file never records a transmission: what keys the unit is the TRANSMIT key of a
// running session, not a state brought back later (a restore never keys it).
QByteArray stateBytes(TRadioState state) {
    state.Transmitting = false;
    const RadioStateImage image = encodeRadioState(state);
    return QByteArray(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size()));
}

// state with its leading bytes replaced by bytes (at most 64 of them). Whether the
// unit transmits is not the file's to say (an older program saved the flag set): it
// stays what it is in state.
TRadioState withLeadingBytes(const TRadioState& state, const QByteArray& bytes) {
    RadioStateImage image = encodeRadioState(state);
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(bytes.size()), image.size());
    std::copy_n(reinterpret_cast<const uint8_t*>(bytes.constData()), count, image.begin());
    TRadioState loaded = decodeRadioState(image);
    loaded.Transmitting = state.Transmitting;
    return loaded;
}

QString fileNameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

QString errorTitle() {
    return qtTrId("skanti.error");
}

QString updateLine(const QString& path) {
    //% "Older state file %1 updated to the current format."
    return qtTrId("skanti.stateupdated").arg(fileNameOf(path));
}

}  // namespace

StateFiles::StateFiles(Transceiver& radio, const UserFolders& folders, UserDialogs& dialogs,
                       StateFilesHost& host)
    : radio_(radio), folders_(folders), dialogs_(dialogs), host_(host) {}

void StateFiles::log(const QString& text) {
    radio_.host().AddMessage(text);
}

void StateFiles::reportWriteFailure(const QString& path, const QString& reason) {
    //% "Can't write state file."
    dialogs_.ShowMessage(
        errorTitle(), qtTrId("skanti.cantwritestate") + QLatin1Char('\n') + path + QLatin1Char('\n') + reason,
        UserDialogs::Icon::Error);
}

bool StateFiles::SaveLastState(QString* failure) {
    if (WriteFileSafely(LastStatePath(), stateBytes(radio_.CurState))) return true;
    //% "Can't write last state file."
    const QString text = qtTrId("skanti.cantwlaststate");
    if (failure)
        *failure = text;
    else
        dialogs_.ShowMessage(errorTitle(), text, UserDialogs::Icon::Error);
    return false;
}

void StateFiles::LoadLastState() {
    TRadioState& cur = radio_.CurState;
    //% "Loading last state from disk."
    log(qtTrId("skanti.loadinglaststa"));
    const FileContent content = ReadFileStart(LastStatePath(), StateFileSize);
    if (content.status == FileContent::Missing) {
        //% "No previous state found, using default."
        log(qtTrId("skanti.noprevstate"));
        radio_.SetDefaultState();
    } else if (content.status == FileContent::Read && content.bytes.size() == StateFileSize) {
        cur = withLeadingBytes(cur, content.bytes);
    } else {
        // Short or unreadable: whatever the file gave replaces the start of the state.
        const bool shortFile = content.status == FileContent::Read && !content.bytes.isEmpty();
        if (shortFile) {
            log(updateLine(LastStatePath()));
            cur = withLeadingBytes(cur, content.bytes);
        } else {
            //% "Can't read state file %1."
            log(qtTrId("skanti.cantreadstate").arg(LastStateFileName));
        }
        if (cur.RXFreq != 0) {
            if (shortFile) log(updateLine(LastStatePath()));
            cur.ProgStep = 10000;
            cur.ProgStepOn = false;
        } else {
            radio_.SetDefaultState();
        }
    }
    // The load keeps Transmitting as it is (neither the file nor the defaults write it):
    // a power-on receives, since the radio let go made any transmission an owed off,
    // unless the power-on's first send, that off, was not taken (the unit may transmit).
    radio_.PrevState = cur;
    host_.SetLastAGC(cur.AGC);
    radio_.Step10Display = cur.TuneStep == 10;
    LastStateLoaded = true;
    //% "Done."
    radio_.host().AddMessage(qtTrId("skanti.done"));
}

StateFiles::LoadResult StateFiles::loadStateFile(const QString& path) {
    const FileContent content = ReadFileStart(path, StateFileSize);
    if (content.status == FileContent::Missing) return LoadResult::Missing;
    if (content.status == FileContent::Unreadable || content.bytes.isEmpty()) {
        log(qtTrId("skanti.cantreadstate").arg(fileNameOf(path)));
        return LoadResult::Unreadable;
    }
    const TRadioState loaded = withLeadingBytes(radio_.CurState, content.bytes);
    if (content.bytes.size() == StateFileSize) {
        radio_.CurState = loaded;
        return LoadResult::Loaded;
    }
    // An older, shorter file. Only state files proper are brought up to date: an
    // unrelated file picked in the dialog is never overwritten.
    const bool rewrite = path.endsWith(QLatin1String(".dat"));
    QString reason;
    if (rewrite && !WriteFileSafely(path, stateBytes(loaded), &reason)) {
        reportWriteFailure(path, reason);
        return LoadResult::RewriteFailed;
    }
    radio_.CurState = loaded;
    if (rewrite)
        log(updateLine(path));
    else
        //% "Older state file %1 read; it is not rewritten."
        log(qtTrId("skanti.statenotrewritten").arg(fileNameOf(path)));
    return LoadResult::Loaded;
}

void StateFiles::sendAndShow(bool keyStateNormalAfterRestore) {
    if (!keyStateNormalAfterRestore) radio_.KeyState = ksNormal;
    host_.RestoreState();
    if (keyStateNormalAfterRestore) radio_.KeyState = ksNormal;
    radio_.actions().UpdatePanel();
    radio_.panel().EnableAllControls();
    radio_.panel().SetActiveButtons();
}

const QList<ChannelItem>& StateFiles::LoadChannelsDir() {
    channels_ = ListChannels(folders_.ChannelsDir);
    host_.ShowChannels(channels_);
    return channels_;
}

void StateFiles::LoadChannel(const QString& fileName) {
    if (fileName.isEmpty()) return;  // the "No channels defined" item
    const LoadResult result = loadStateFile(folders_.ChannelsDir + fileName);
    if (result == LoadResult::RewriteFailed) return;
    //% "File not found."
    if (result == LoadResult::Missing) log(qtTrId("skanti.filenotfound"));
    radio_.PrevState = radio_.CurState;
    sendAndShow(false);
}

void StateFiles::MLSTATEClick() {
    // The dialog runs events: a radio let go while it is open (a lost line, say) gets
    // nothing sent, and its panel stays off.
    unsigned generation = radio_.link().PowerGeneration();
    const QString path = dialogs_.OpenFileName(
        //% "Read state file"
        qtTrId("skanti.readstate"), folders_.StatesDir,
        //% "State files (*.dat);;All files (*)"
        qtTrId("skanti.readstatefilt"));
    if (path.isEmpty() || !radio_.link().GoesOn(generation)) return;
    const LoadResult result = loadStateFile(path);
    if (result == LoadResult::Missing) radio_.host().AddMessage(qtTrId("skanti.filenotfound"));
    if (result != LoadResult::Loaded) return;
    sendAndShow(true);
}

void StateFiles::MSSTATEClick(SaveTarget target, const QString& rxText, const QString& txText) {
    const bool channel = target == SaveTarget::Channel;
    const QString proposed = ProposedStateFileName(radio_.CurState, rxText, txText);
    QString path = channel ? dialogs_.SaveFileName(
                                 //% "Save Channel File"
                                 qtTrId("skanti.savechan"), folders_.ChannelsDir, proposed,
                                 //% "Channel files (*.dat)"
                                 qtTrId("skanti.savechanfilt"))
                           : dialogs_.SaveFileName(
                                 //% "Save state file"
                                 qtTrId("skanti.savestate"), folders_.StatesDir, proposed,
                                 //% "State files (*.dat)"
                                 qtTrId("skanti.savestatefilt"));
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QLatin1String(".dat");
        // The dialog asked about the name as typed; the name written is another one.
        if (QFileInfo::exists(path) &&
            dialogs_.AskYesNo(channel ? qtTrId("skanti.savechan") : qtTrId("skanti.savestate"),
                              //% "%1 already exists.\nDo you want to replace it?"
                              qtTrId("skanti.replacefile").arg(fileNameOf(path)),
                              UserDialogs::Icon::Question) != UserDialogs::Answer::Yes)
            return;
    }
    QString reason;
    if (!WriteFileSafely(path, stateBytes(radio_.CurState), &reason)) reportWriteFailure(path, reason);
    if (channel)
        MRELCHClick();
    else
        CheckOwnF();
}

void StateFiles::CheckOwnF() {
    const OwnKeyFile own500 =
        FindOwnKeyFile(folders_.StatesDir, QLatin1String(Own500Prefix), QStringLiteral("CH2"));
    Own500Found = own500.found;
    if (own500.found) Own500File = own500.fileName;
    Own500Caption = own500.found ? own500.caption : QStringLiteral("500");

    const OwnKeyFile own2182 =
        FindOwnKeyFile(folders_.StatesDir, QLatin1String(Own2182Prefix), QStringLiteral("CH1"));
    Own2182Found = own2182.found;
    if (own2182.found) Own2182File = own2182.fileName;
    Own2182Caption = own2182.found ? own2182.caption : QStringLiteral("2182");

    host_.ShowOwnKeyCaptions(Own500Caption, Own2182Caption);
}

bool StateFiles::LoadFFile(OwnKey key) {
    const QString& file = key == OwnKey::Key500 ? Own500File : Own2182File;
    if (file.isEmpty()) return true;
    return loadStateFile(folders_.StatesDir + file) != LoadResult::RewriteFailed;
}
