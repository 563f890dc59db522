#pragma once
// The CU 8000's built-in self tests: the automatic and the manual run, started from
// "Other functions" or, from a given test number, by ENTER. While a test runs the unit
// sends its results on its own, one character at a time, and the program answers each
// with ACK written straight to the port:
//
//   a record   "*", two characters of test number, two characters of result
//   the end    ">" after the last record; after an automatic run the unit then sends
//              DLE and drops the remote-control link
//
// Each result is one log line, "Test #01:   Result: 00" (a two-character record of the
// automatic run: "Test #01 "). When the run is over the unit has left remote control,
// so the radio is powered off and on again to open a new link.
//
// Rules kept by every run:
//  - Power cycles are the explicit PowerOff / PowerOn of the panel, never the key's
//    toggle. Every step that processed events (a result line, a wait, the manual
//    test's wait for a key) looks at the link's power generation afterwards: once the
//    radio was powered off or on again meanwhile (SUPPLY ON/OFF, a reconnection) or the
//    program is closing, the run stops there without sending, logging or powering
//    anything, so a SUPPLY ON/OFF click during the 10 s and 7 s waits stands as the user
//    meant it. KeyState is then what that power operation left (ksOff with the radio
//    off).
//  - FrontPanel::SelfTestRunning is set from the start command until the unit's run is
//    over (in the runs ENTER starts: while the results are read); whatever else could
//    write to the line holds off meanwhile (see FrontPanel.h).
//  - A run is not started while another runs, while CmdBusy is set (another operation
//    holds the link, maybe lower on this stack, or an alarm or a CU scan repeats) or
//    with the radio off: nothing happens then.
//  - The character waits poll the port and process no events (at most CharTimeout
//    each). A serial line lost during one is reported as the link reports it, and the
//    panel lets the radio go.
//
// Seams for the other parts of the panel:
//  - The DIMMER keys, in ksManTest and ksManTestFrom, send "h" / "i" and set
//    FrontPanel::ManTestKeyFlag when the unit took it; ENTER, in those states, sends CR
//    and sets EntryMachine::ManTestEnterFlag. The manual reader waits for either.
//  - ENTER in ksAutoTestFromNum / ksManTestFromNum sends the start command with the
//    typed number and runs ReadAutoFrom / ReadManualFrom, which the panel installs as
//    the entry machine's EntryMachine::SelfTests.

#include <chrono>
#include <string>
#include <string_view>

class FrontPanel;

class SelfTests {
  public:
    explicit SelfTests(FrontPanel& panel);

    // "Self test (auto)": the status poll and the meters stopped; "200" CR; ksAutoTest
    // and the key rules; the results read (GetAutoSelfTestResponse). A run that reached
    // its DLE is followed by a power-on; a run that ended early returns to ksNormal
    // with the key rules. A start command that was not taken stops the item at once
    // (no message; the poll and the meters stay stopped).
    void MTESTAUTOClick();
    // "Self test (manual)": the status poll and the meters stopped and every key but
    // SUPPLY ON/OFF disabled; "201" CR; ksManTest; the dialogue with the user
    // (GetManSelfTestResponse). A run that ended on the end mark is followed by a power
    // cycle: power off, 7 s "Please wait", power on. One that ended early returns to
    // ksNormal with the key rules (also when the start command was not taken).
    void MTESTMANClick();

    // The readers of the runs ENTER starts from a number (EntryMachine::SelfTests:
    // ENTER sends the start command, and afterwards powers the radio on, or cycles its
    // power, as the reader's result asks). Each is its reader below with
    // FrontPanel::SelfTestRunning set while it reads.
    bool ReadAutoFrom();
    bool ReadManualFrom();

    // The automatic run's results, after its start command was taken. True when the
    // run ended with the end mark and DLE; the radio has then been powered off (after
    // 10 s "Please wait"). False: a ">" before any record, a time-out ("Timeout waiting
    // for '*'." / "Timeout waiting for DLE."), anything but DLE after the end mark, or a
    // stop (see above). Records of 1 or 3 characters are not shown; longer ones show
    // their first four.
    bool GetAutoSelfTestResponse();
    // The manual run's dialogue, step by step: each step reads one record (its lines
    // shown, ENTER and the DIMMER keys enabled by the key rules) and then waits,
    // processing events, for a DIMMER key (the next step) or ENTER (the end: one more
    // character is read). Every step starts with an empty record, so no record is shown
    // twice. True when the dialogue ended on the end mark ">". False on a time-out
    // ("Timeout waiting for test result." and "Cycle RTX power and press [POWER
    // ON/OFF].", 10 s "Please wait", power off), after ENTER without ">", or on a stop;
    // the wait for a key also ends (False) when the radio is powered off or the program
    // closes.
    bool GetManSelfTestResponse();

    // The unit's limits (tests shorten them): the wait for each character, the wait
    // before the power-off that follows a run or a time-out, and the pause between the
    // power-off and the power-on after a manual run.
    std::chrono::milliseconds CharTimeout{15000};
    double PowerOffWaitSecs = 10;
    double RestartWaitSecs = 7;

  private:
    // Why a run stops without a word: the radio was powered off or cycled since
    // `generation`, or the program is closing.
    bool stopped(unsigned generation) const;
    bool mayStart() const;
    // The next character from the unit within CharTimeout, in a raw exchange of its own
    // (no events processed): 0..255, or -1 when none came (also for a lost line, which
    // is reported and lets the radio go).
    int waitCharacter();
    void writeAck();
    // One result line in the log.
    void logResult(const std::string& number, const std::string& result, bool withResult);
    // The two time-out lines of the manual run, 10 s "Please wait" and the power-off
    // (closeLink: with DLE and the log cleared), unless the run was stopped meanwhile.
    void manualTimeout(unsigned generation, bool closeLink);
    // After a finished manual run: power off, RestartWaitSecs, power on.
    void restartAfterManualRun(bool closeLink);
    // The start command: taken, not taken, or refused (another exchange on the wire).
    enum class Start { Refused, NotTaken, Taken };
    Start sendStart(std::string_view command, std::string_view argument);

    FrontPanel& panel_;
};
