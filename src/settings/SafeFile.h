#pragma once
// Whole-file reads and writes for the files the user keeps.
//
// Writes go through a temporary file beside the target that is renamed over it only when
// every byte is on disk (QSaveFile): a crash, a full disk or a refused rename leaves the
// previous file exactly as it was, and is reported as a failed write.

#include <QByteArray>
#include <QString>

// Replaces path with bytes. False when the folder is missing or not writable, a write
// fails or the final rename fails; error (when given) then holds the system's reason.
bool WriteFileSafely(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The same, saying where a failure came: NotCreated when the temporary file beside the
// target could not be created (the folder is missing or not writable), NotWritten when
// a write or the final rename failed. In both cases the previous file is untouched.
enum class SafeWrite { Written, NotCreated, NotWritten };
SafeWrite WriteFileSafelyStaged(const QString& path, const QByteArray& bytes, QString* error = nullptr);

struct FileContent {
    enum Status {
        Read,        // bytes hold the file's first bytes (all of it when not longer than asked)
        Missing,     // no entry of that name
        Unreadable,  // a folder, or the file could not be opened or read
    };
    Status status = Missing;
    QByteArray bytes;
    QString error;  // the system's reason for Unreadable
};

// Reads at most maxBytes from the start of path.
FileContent ReadFileStart(const QString& path, qint64 maxBytes);
