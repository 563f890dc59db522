#include "StateManagerFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "SafeFile.h"
#include "UserDialogs.h"

namespace {

// Whether anything (a file, a folder, a dangling link) has that name.
bool nameTaken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The pattern "%s - (copy %d)" (or a translation of it) with its markers replaced in
// order, as plain text: a "%" inside the path is never read as a marker.
QString numberedName(const QString& pattern, const QString& path, int n) {
    QString out;
    bool pathDone = false;
    bool numberDone = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) == QLatin1Char('%') && i + 1 < pattern.size()) {
            const QChar marker = pattern.at(i + 1);
            if (marker == QLatin1Char('s') && !pathDone) {
                out += path;
                pathDone = true;
                ++i;
                continue;
            }
            if (marker == QLatin1Char('d') && !numberDone) {
                out += QString::number(n);
                numberDone = true;
                ++i;
                continue;
            }
        }
        out += pattern.at(i);
    }
    return out;
}

QString errorTitle() {
    return qtTrId("skanti.error");
}

}  // namespace

StateManagerFiles::StateManagerFiles(const UserFolders& folders, UserDialogs& dialogs)
    : folders_(folders), dialogs_(dialogs) {
    RemoveFile = [](const QString& path) { return QFile::remove(path); };
}

QString StateManagerFiles::FolderPath(Folder folder) const {
    return folder == Folder::Channels ? folders_.ChannelsDir : folders_.StatesDir;
}

QStringList StateManagerFiles::ListFiles(const QString& folder) {
    QDir dir(folder);
    if (!dir.exists()) return {};
    return dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void StateManagerFiles::fail(const QString& message, const QString& reason) {
    dialogs_.ShowMessage(errorTitle(), reason.isEmpty() ? message : message + QLatin1Char('\n') + reason,
                         UserDialogs::Icon::Error);
}

bool StateManagerFiles::Delete(const QString& path) {
    if (path.isEmpty()) return false;
    //% "Are you sure?"
    const QString title = qtTrId("umanager.areusure");
    //% "Delete file '"
    const QString question = qtTrId("umanager.delefile") + QFileInfo(path).fileName() + QStringLiteral("'?");
    if (dialogs_.AskYesNo(title, question, UserDialogs::Icon::Question) != UserDialogs::Answer::Yes)
        return false;
    return QFile::remove(path);
}

bool StateManagerFiles::Rename(const QString& path, const QString& newName) {
    //% "Rename failed"
    const QString failed = qtTrId("urename.renamefailed");
    if (path.isEmpty()) return false;
    const QString target = QFileInfo(path).path() + QLatin1Char('/') + newName;
    if (target == path) return true;
    if (newName.isEmpty()) {
        fail(failed, QString());
        return false;
    }
    // The platform's rename would replace the other file without a word.
    if (nameTaken(target)) {
        //% "A file named '%1' is already there."
        fail(failed, qtTrId("umanager.nameexists").arg(QFileInfo(target).fileName()));
        return false;
    }
    QFile file(path);
    if (!file.rename(target)) {
        fail(failed, file.errorString());
        return false;
    }
    return true;
}

QString StateManagerFiles::CopyTarget(const QString& selected, const QString& typed,
                                      const std::function<bool(const QString&)>& exists) {
    const QString folder = QFileInfo(selected).path();
    // A name without a folder part goes beside the selected file; a relative folder
    // part is taken from there too (never from wherever the program was started).
    QString target = QDir::isAbsolutePath(typed) ? typed : folder + QLatin1Char('/') + typed;
    //% "%s - (copy %d)"
    const QString pattern = qtTrId("ucopy.copynamest");
    for (int n = 1; exists(target); ++n) target = numberedName(pattern, selected, n);
    return target;
}

bool StateManagerFiles::writeCopy(const QString& from, const QString& to, QString* reason) {
    const QFileInfo source(from);
    if (!source.isFile()) {
        //% "'%1' is not there any more."
        *reason = qtTrId("umanager.sourcegone").arg(source.fileName());
        return false;
    }
    // One byte more than the size shows a file that grew meanwhile: it is copied as
    // it was when read.
    const FileContent content = ReadFileStart(from, source.size() + 1);
    if (content.status != FileContent::Read) {
        *reason = content.error;
        return false;
    }
    return WriteFileSafely(to, content.bytes, reason);
}

bool StateManagerFiles::Copy(const QString& path, const QString& typed, QString* target) {
    if (path.isEmpty()) return false;
    const QString to = CopyTarget(path, typed, nameTaken);
    if (target) *target = to;
    QString reason;
    if (writeCopy(path, to, &reason)) return true;
    //% "Copy failed"
    fail(qtTrId("ucopy.copyfailed"), reason);
    return false;
}

StateManagerFiles::MoveResult StateManagerFiles::Move(const QString& path, Folder to) {
    if (path.isEmpty()) return MoveResult::NothingSelected;
    const QString name = QFileInfo(path).fileName();
    const QString target = FolderPath(to) + name;
    //% "Move failed"
    const QString failed = qtTrId("umanager.movefailed");

    const QFileInfo sourceInfo(path);
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() && sourceInfo.exists() &&
        sourceInfo.canonicalFilePath() == targetInfo.canonicalFilePath()) {
        //% "'%1' and '%2' are the same file."
        fail(failed, qtTrId("umanager.samefile").arg(path, target));
        return MoveResult::SameFile;
    }
    if (nameTaken(target)) {
        // The text of the save dialogs' own question.
        const QString question = qtTrId("skanti.replacefile").arg(target);
        if (dialogs_.AskYesNo(qtTrId("umanager.areusure"), question, UserDialogs::Icon::Question) !=
            UserDialogs::Answer::Yes)
            return MoveResult::Declined;
    }
    QString reason;
    if (!writeCopy(path, target, &reason)) {
        fail(failed, reason);
        return MoveResult::CopyFailed;
    }
    if (!RemoveFile(path)) {
        //% "'%1' was copied to %2 but could not be deleted: it is now in both folders."
        fail(failed, qtTrId("umanager.notdeleted").arg(name, FolderPath(to)));
        return MoveResult::DeleteFailed;
    }
    return MoveResult::Moved;
}
