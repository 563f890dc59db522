#include "MessageLog.h"

#include <QScrollBar>
#include <QTextBlock>

TMessageLog::TMessageLog(QWidget* parent) : QPlainTextEdit(parent) {
    // The document drops its first blocks itself when an append goes beyond the limit.
    setMaximumBlockCount(MaxLines);
}

void TMessageLog::appendLine(const QString& line) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    if (hasLines_) cursor.insertBlock();
    cursor.insertText(line);
    hasLines_ = true;
    ++appended_;
}

int TMessageLog::AppendLines(const QString& text) {
    qsizetype from = 0;
    for (;;) {
        const qsizetype lf = text.indexOf(QLatin1Char('\n'), from);
        if (lf < 0) {
            // The rest after the last line feed; nothing when the text ended with one.
            if (from == 0 || from < text.size()) appendLine(text.mid(from));
            break;
        }
        appendLine(text.mid(from, lf - from));
        from = lf + 1;
    }
    scrollToEnd();
    return appended_ - 1;
}

void TMessageLog::AppendToLine(int line, const QString& text) {
    if (!hasLines_) return;
    // The document holds the newest blockCount() of the lines appended so far.
    const int first = appended_ - document()->blockCount();
    if (line < first) return;
    const QTextBlock block = document()->findBlockByNumber(line - first);
    if (!block.isValid()) return;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(text);
    scrollToEnd();
}

QStringList TMessageLog::Lines() const {
    QStringList lines;
    if (!hasLines_) return lines;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) lines << b.text();
    return lines;
}

void TMessageLog::Clear() {
    clear();
    hasLines_ = false;
    appended_ = 0;
    scrollToEnd();
}

void TMessageLog::scrollToEnd() {
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}
