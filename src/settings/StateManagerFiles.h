#pragma once
// What the state manager does to the stored state files and channel files: list a
// folder, rename, copy under a numbered name, delete after a question, and move a file
// between the states folder and the channels folder. Whole files only: their content
// is never interpreted, and a copy or a move gives a byte-identical file.
//
// Nothing here replaces a file without asking: a rename onto an existing name is
// refused, a move onto one asks first, a copy picks a free numbered name. Copies and
// moves are written through the safe writer (SafeFile.h), so a replaced file survives
// a failed write. Paths are texts of any length; a name the file system refuses (too
// long, say) fails as a whole and is never shortened.
//
// Questions and failures go through UserDialogs; the first line of every failure box
// is the operation's message ("Rename failed", "Copy failed", ...), the reason follows
// on the next lines.

#include <QString>
#include <QStringList>
#include <functional>

#include "UserFolders.h"

class UserDialogs;

class StateManagerFiles {
  public:
    // The two folders the manager works on; the value is the manager window's tag.
    enum class Folder { States = 0, Channels = 1 };

    StateManagerFiles(const UserFolders& folders, UserDialogs& dialogs);

    // The folder's path, ending in "/".
    QString FolderPath(Folder folder) const;

    // The names (without folder) of the ordinary files of folder, hidden ones
    // included, sorted by code point. A missing folder lists nothing.
    static QStringList ListFiles(const QString& folder);

    // Asks "Are you sure?" / "Delete file '<name>'?" and deletes the file on Yes.
    // True when the file was deleted; a failed deletion is not reported (the list,
    // read afresh, shows it). An empty path does nothing.
    bool Delete(const QString& path);

    // Renames path to its own folder + newName (newName unchanged: no extension is
    // added; a "/" in it reaches another folder). Refused when a file or folder of the
    // new name exists. Renaming to the same name changes nothing and succeeds. On
    // failure the box "Rename failed" with the reason; false.
    bool Rename(const QString& path, const QString& newName);

    // The target of a copy of selected (a full path) typed as typed: typed itself when
    // it holds a folder part (a relative one taken from selected's folder), otherwise
    // selected's folder + typed; while that name exists, "<selected> - (copy n)" with
    // n = 1, 2, ... exists is asked for each candidate.
    static QString CopyTarget(const QString& selected, const QString& typed,
                              const std::function<bool(const QString&)>& exists);

    // Copies path to CopyTarget(path, typed, ...) byte for byte. On failure the box
    // "Copy failed" with the reason; false. The target is returned in *target.
    bool Copy(const QString& path, const QString& typed, QString* target = nullptr);

    // Moves path into the folder `to` under the same name: a file of that name there
    // is replaced only after a Yes to the question; the source is deleted only once the
    // copy is on disk. Every failure is reported in a box.
    enum class MoveResult {
        Moved,
        NothingSelected,  // empty path
        Declined,         // the user kept the file of that name in the other folder
        SameFile,         // both names reach one file: moving it would delete it
        CopyFailed,       // nothing changed
        DeleteFailed,     // the copy is there, the source is still there as well
    };
    MoveResult Move(const QString& path, Folder to);

    // Deletes one file; the move's last step. Replaceable so that tests can make the
    // deletion fail (the superuser may delete anything a test could protect).
    std::function<bool(const QString& path)> RemoveFile;

  private:
    bool writeCopy(const QString& from, const QString& to, QString* reason);
    void fail(const QString& message, const QString& reason);

    UserFolders folders_;
    UserDialogs& dialogs_;
};
