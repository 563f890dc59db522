#pragma once
// The panel's entry machine: the key sequences of the CU 8000 (RX, digits, ENTER sets
// the receive frequency; RCL, digits, ENTER recalls a channel; SET TIME, four digits,
// ENTER sets the clock; ...) and the "Other functions" items that start an entry of
// their own. KeyState (on the transceiver) says which sequence is in progress; the
// entry keys move it from state to state and show prompts in the displays, the digit
// rules (DigitRules) fill RXEntry and TXEntry, and ENTER (BENTERClick) checks the
// entry, sends it to the unit and chooses the next state.
//
// Widget-free: the window binds the keys and menu items to these operations and shows
// what they ask for through PanelDisplay. No entry key tests CmdBusy (the keys of the
// unit's own panel, which they copy, have no such test); ENTER does not test it either,
// so that it can end a manual self test and stop the unit's channel scan. Each
// operation that changes KeyState ends with the key rules (SetActiveButtons).

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class FrontPanel;
class SendResult;
struct EntrySide;

// The readers of a self test started from a given test number. The self tests fill
// them in; until then (null) ENTER starts the test on the unit and reads nothing.
struct SelfTestFromNumber {
    // After the unit took the start of the automatic run from test `number`: shows the
    // results; true when the run ended and the unit dropped the link (the radio has
    // then been powered off, and ENTER powers it on again).
    std::function<bool(int number)> Auto;
    // After the unit took the start of the manual run from test `number`: runs the
    // test step by step (ENTER and the DIMMER keys are its keys, ManTestEnterFlag);
    // true when the dialogue ended on the end mark (ENTER then powers the radio off,
    // waits 7 s and powers it on), false on a failure.
    std::function<bool(int number)> Manual;
};

class EntryMachine {
  public:
    explicit EntryMachine(FrontPanel& panel);
    EntryMachine(const EntryMachine&) = delete;
    EntryMachine& operator=(const EntryMachine&) = delete;

    // ---- The entry keys. Each acts only in the states of its table; in the others it
    // applies the key rules and nothing else (SCAN not even that; TX nothing at all while
    // the transmitter is off).
    // RX: starts or restarts the RX frequency entry (from ksNormal and the channel
    // modes); after TX the common frequency (ksTXRXFreq); in ksChan the entry becomes one
    // for RX only; in SET TIME the wake-up time; in the scan set-up it opens the scan
    // control port.
    void BRXClick();
    // TX (transmitter on only): the TX frequency entry; after RX one frequency for both
    // sides (ksRXTXFreq); in ksChan the CU's TX key state (ksChanTXKey), where it sends
    // the TX key alone; in the scan set-up it closes the scan control port.
    void BTXClick();
    // RCL: a channel entry (from ksNormal, which saves CurState in PrevState, ksChan and
    // the channel modes); after RX or TX digits: that side's channel (ksChanRX,
    // ksChanTX); in SET TIME: shows the wake-up time on the unit for 3 s, then ksNormal.
    void BRCLClick();
    // STO: the number of the channel to store the present setting in (ksStoreChan).
    void BSTOClick();
    // SCAN: the unit's channel scan set-up (from ksNormal, ksScanStart); SCAN again in
    // the set-up starts the scan: range, dwell, start with the control port flag, each
    // its own send. Once the start was taken: ksScanning, both displays "SCAN", the SCAN
    // key flashing, CurState saved in PrevState (so that "Exit Chan/Scan modes" returns
    // to the state before the scan) and "e" repeated every 3 s with CmdBusy held until
    // ENTER or "Exit Chan/Scan modes" ends the scan.
    void BSCANClick();
    // SET TIME: the clock entry (HHMM); again: the PC's time (UTC when "Use UTC time" is
    // ticked); in ksWakeup: empties the entry; in the scan set-up: the dwell entry (the
    // start digits typed so far are dropped and the prompt shown).
    void BSETTClick();
    // +/- (shown only in the BFO entry): toggles the sign while only a sign is typed.
    void BMINUSClick();

    // ENTER: completes the entry in progress (see EntryEnter.cpp for every state);
    // in ksNormal it is the CU's ENTER key; in a manual self test it ends the test; in
    // ksScanning it stops the unit's scan.
    void BENTERClick();

    // ---- Menu items of "Other functions" that start an entry. While the unit scans
    // (ksScanning or CmdBusy held) they do nothing: the entry would leave the panel
    // where only "Exit Chan/Scan modes" gets out.
    void MSETSTEPClick();     // programmable tune step, tenths of a kHz
    void MSETBFOClick();      // BFO offset, -3.0 .. +3.0 kHz, with the +/- key
    void MSETORClick();       // option register, 0/1 digits
    void MSETPRClick();       // preset register
    void MSETGRClick();       // guard register
    void MFILLBUFClick();     // RX/TX frequency pairs for the TU 8000 scan buffer
    void MTESTFMAUTOClick();  // number of the first test, automatic self test
    void MTESTFMMANClick();   // number of the first test, manual self test
    // "Exit Chan/Scan modes": from a channel mode back to PrevState (sent again); from
    // the unit's scan or the scan-buffer mode: the scan stopped, ENTER sent, PrevState
    // sent again; in any other state "Not in that state, ignored.". Always ends with
    // "Normal mode." and every control enabled.
    void MEXITCHANClick();

    // A copy of text with every "." replaced by the decimal separator of the locale in
    // force (QLocale()).
    static QString AdjustDecimalSeparator(const QString& text);

    // ---- The entry texts: the characters typed for each side (digits; in ksBFO a
    // sign, a digit, "." and a digit). Frequencies are typed in units of 100 Hz.
    QString RXEntry;
    QString TXEntry;

    // ---- The unit's channel scan (with ScanStart, ScanStop and ScanDwell of the panel).
    bool ScanOpenPort = false;

    // ---- The scan-buffer pairs: typed digits (100 Hz units) of each side, numbered
    // from 1; ScanPairCount is the pair being typed, ScanPairSide 1 (RX) or 2 (TX).
    static constexpr int MaxScanPairs = 100;
    struct ScanPair {
        QString rx;
        QString tx;
    };
    std::array<ScanPair, MaxScanPairs + 1> ScanPairs{};  // [1..100]; [0] unused
    int ScanPairCount = 1;
    int ScanPairSide = 1;

    // ENTER has ended the step of a manual self test (the reader waits for it).
    bool ManTestEnterFlag = false;

    // The readers of a self test started from a number (filled by the self tests).
    SelfTestFromNumber SelfTests;

    // The time of day for SET TIME pressed twice (tests set a fixed one).
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

    // The repeat of "e" while the unit scans, every 3 s (the panel's command repeat).
    bool ScanRepeatRunning() const;

  private:
    // One send; a failure is logged as "Command failed." unless the link was rebuilt or
    // the send was refused (another exchange in flight).
    SendResult send(std::string_view command, std::string_view argument = {});
    // The failure report of send, for a send made otherwise (a setter of the radio).
    void reportFailure(const SendResult& sent);
    void commandFailed();
    void prompt(bool rx, bool tx);
    // Both displays show CurState again (nothing is sent).
    void redrawDisplays();
    // Reads the state from the unit, refreshes the panel and redraws both displays;
    // false when the radio was powered off or cycled meanwhile.
    bool reloadFromUnit(unsigned& generation);
    // The state a finished ENTER leaves: the modes that outlast ENTER stay, anything
    // else becomes ksNormal; then the refresh and the key rules.
    void commonEnd();

    // What the RX and TX keys do alike, for the key's own side; false in the states
    // where the key does something of its own.
    bool sideKey(const EntrySide& side);
    void setScanControlPort(bool open);

    void enterFreq(const EntrySide& side);
    void enterMode(const EntrySide& side);
    void enterCommonFreq();
    // Returns false when ENTER stops at once (the entry goes on).
    bool enterChannel();
    void enterStoreChannel();
    void enterSetTime();
    void enterBFO();
    void enterWakeup();
    void enterRegister();
    void enterManTestStep();
    // Sends the start of a self test from number ("Start test number invalid." when it
    // is empty or was not taken, unless the radio was powered off or cycled meanwhile).
    SendResult sendTestStart(std::string_view command, const QString& number, unsigned& generation);
    void enterAutoTestFrom();
    void enterManTestFrom();
    bool enterScanPair();
    void sendScanBuffer();
    void enterScanStart();
    void enterScanStop();
    void enterScanDwell();
    void leaveScanSetUp();
    void stopScan();
    bool enterProgStep();

    void startScan();
    void startScanRepeat();
    void stopScanRepeat();
    // Menu items that start an entry are refused while the unit scans (ksScanning) or
    // an exchange holds the link (CmdBusy; the scan's repeat holds it as well).
    bool scanningOrLinkBusy() const;
    // An entry of the RX side started by a menu item: RXEntry emptied, KeyState :=
    // state, the prompt on RX, the message and the key rules.
    void startRXEntry(int state, const QString& message);
    void startRegisterEntry(int state);
    void startTestFromEntry(int state);

    FrontPanel& panel_;
};
