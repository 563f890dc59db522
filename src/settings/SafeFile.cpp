#include "SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool WriteFileSafely(const QString& path, const QByteArray& bytes, QString* error) {
    return WriteFileSafelyStaged(path, bytes, error) == SafeWrite::Written;
}

SafeWrite WriteFileSafelyStaged(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    // A file that cannot be written as a whole is worse than the old one: never keep half.
    file.setDirectWriteFallback(false);
    // Unbuffered, and every write checked: with Qt's buffered writes a flush that fails
    // when the disk fills up is not seen by commit(), which then renames the truncated
    // file over the good one and reports success.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error) *error = file.errorString();
        return SafeWrite::NotCreated;
    }
    bool ok = true;
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        ok = n > 0;
        if (ok) done += static_cast<qsizetype>(n);
    }
    ok = ok && file.error() == QFileDevice::NoError;
    if (!ok) {
        if (error) *error = file.errorString();
        file.cancelWriting();
        return SafeWrite::NotWritten;
    }
    if (!file.commit()) {
        if (error) *error = file.errorString();
        return SafeWrite::NotWritten;
    }
    return SafeWrite::Written;
}

FileContent ReadFileStart(const QString& path, qint64 maxBytes) {
    FileContent content;
    const QFileInfo info(path);
    if (!info.exists()) return content;
    content.status = FileContent::Unreadable;
    if (info.isDir()) {
        content.error = QStringLiteral("is a folder");
        return content;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        content.error = file.errorString();
        return content;
    }
    QByteArray bytes(static_cast<qsizetype>(maxBytes), Qt::Uninitialized);
    qint64 total = 0;
    while (total < maxBytes) {
        const qint64 n = file.read(bytes.data() + total, maxBytes - total);
        if (n < 0) {
            content.error = file.errorString();
            return content;
        }
        if (n == 0) break;
        total += n;
    }
    bytes.truncate(static_cast<qsizetype>(total));
    content.status = FileContent::Read;
    content.bytes = std::move(bytes);
    return content;
}
