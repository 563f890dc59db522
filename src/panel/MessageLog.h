#pragma once
// TMessageLog: the panel's read-only message log (the memo MSG). Lines are only ever
// appended or all cleared. With the trace on it would grow without end, so it keeps
// the newest MaxLines lines and drops the oldest.
//
// Lines are numbered from 0 in the order they were appended since the log was last
// cleared. A line keeps its number while older lines are dropped, so a caller that
// appends to "its" line later (the dots of a timed wait) finds it, or nothing once it
// has been dropped.

#include <QPlainTextEdit>
#include <QStringList>

class TMessageLog : public QPlainTextEdit {
    Q_OBJECT
  public:
    static constexpr int MaxLines = 5000;

    explicit TMessageLog(QWidget* parent = nullptr);

    // Appends text as lines: one line per line feed, no empty line after a final line
    // feed, one empty line for an empty text. Drops the oldest lines beyond MaxLines
    // and scrolls to the end. Returns the number of the last line appended.
    int AppendLines(const QString& text);
    // Appends text to the end of line number `line` (no new line) and scrolls to the
    // end; nothing when there is no such line (never appended, or dropped).
    void AppendToLine(int line, const QString& text);
    // The lines kept, oldest first; empty after Clear().
    QStringList Lines() const;
    // Removes all lines and starts their numbering again at 0.
    void Clear();

  private:
    void appendLine(const QString& line);
    void scrollToEnd();

    bool hasLines_ = false;
    int appended_ = 0;  // lines appended since the last Clear(): the next line's number
};
