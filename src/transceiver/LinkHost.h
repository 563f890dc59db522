#pragma once
// What the CU link needs from the program around it: the message log, pending-event
// processing and the power cycle that rebuilds a dropped link. The main window
// implements it; tests provide their own.

#include <QString>

class LinkHost {
  public:
    virtual ~LinkHost() = default;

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

    // SUPPLY ON/OFF: powers on when the port is closed, otherwise powers off; closeLink
    // (read only when powering off) sends DLE and clears the log first.
    virtual void BONOFFClick(bool closeLink) = 0;
};
