#pragma once
// What the CU link needs from the program around it: the message log with pending-event
// processing (MessageLog, which the main window implements), and the power operations
// that rebuild a dropped link or take a lost line down (the panel's operations). Tests
// provide their own.

#include <QString>

class MessageLog {
  public:
    virtual ~MessageLog() = default;

    // Appends text to the message log, one line per line feed, and scrolls to the end.
    virtual void AddMessage(const QString& text) = 0;
    // Processes all pending window events once.
    virtual void RunGUI() = 0;

    // Low-level log access for timed waits: enables the log, appends text as lines
    // as they stand, scrolls to the end and returns the index of the log's last line
    // (0 when the log is empty).
    virtual void EnableLog() = 0;
    virtual int AppendLogLines(const QString& text) = 0;
    // Appends text to the end of the log line at index (no new line).
    virtual void AppendToLogLine(int index, const QString& text) = 0;
};

class LinkHost : public MessageLog {
  public:
    // The power cycle of a reconnection, in its two explicit halves (never a toggle):
    // power off (closeLink: end the link with DLE and clear the log first), and power on.
    virtual void PowerOff(bool closeLink) = 0;
    virtual void PowerOn() = 0;
    // The serial line was lost in the middle of an exchange (the adapter unplugged, the
    // device gone): the exchange has ended and the reason is logged; the panel goes to
    // its power-off look with the port closed, ready for SUPPLY ON/OFF.
    virtual void SerialLineLost() = 0;
    // The last off (LastOff.h) has started (true) or ended (false); a stop signal
    // repeated meanwhile waits for it.
    virtual void LastOffRuns(bool running) { (void)running; }
};