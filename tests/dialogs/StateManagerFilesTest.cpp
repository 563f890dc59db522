// The state manager's file operations without any window: listing, rename, copy under
// numbered names, delete after its question, and moves between the states and the
// channels folder. Nothing is replaced without asking, copies are byte for byte, and
// long paths are used whole or refused whole.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <set>

#include "SettingsTestSupport.h"
#include "StateManagerFiles.h"

// Lets googletest print a QString in failure messages as its text between double quotes, converted
// with toStdString, so mismatched paths and names read as text.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

using Folder = StateManagerFiles::Folder;
using MoveResult = StateManagerFiles::MoveResult;

// A state image whose bytes differ from file to file.
QByteArray stateBytes(char seed) {
    // Sixty-four bytes are enough for comparisons to show that a file's bytes came from one
    // particular seed.
    QByteArray b(64, '\0');
    // The sum is computed as int and keeps only its low byte, so i = 63 gives 819 before the cast.
    // Seed 1 starts 7, 20, 33 and seed 2 starts 14, 27, 40, so no two seeds give the same first
    // byte.
    for (int i = 0; i < b.size(); ++i) b[i] = static_cast<char>(seed * 7 + i * 13);
    return b;
}

// Each test gets a fresh temporary home, a dialog recorder with no answers and no boxes, and a
// StateManagerFiles that works on both of them.
class ManagerFiles : public ::testing::Test {
  protected:
    // StatesDir and ChannelsDir end with a slash, so the name is appended directly. The chopped(1)
    // in the self-move test depends on that slash.
    QString state(const QString& name) const { return home.folders.StatesDir + name; }
    QString channel(const QString& name) const { return home.folders.ChannelsDir + name; }
    // ASSERT_TRUE inside a void helper returns only from put. The test goes on after a failed
    // write, but the failure is still recorded.
    void put(const QString& path, const QByteArray& bytes) { ASSERT_TRUE(writeAll(path, bytes)); }
    // The first line of the only box shown so far.
    QString onlyBoxHeadline() const {
        // A count other than one is recorded as a failure, and the headline of the first box is
        // still returned so the caller's own check can report what was shown.
        EXPECT_EQ(dialogs.boxes.size(), 1);
        // With no box the result is an empty string, so the caller's comparison fails instead of
        // constFirst running on an empty list. section gives the text up to the first newline, or
        // the whole text when it has no newline.
        return dialogs.boxes.isEmpty() ? QString()
                                       : dialogs.boxes.constFirst().text.section(QLatin1Char('\n'), 0, 0);
    }

    TempHome home;
    RecordingDialogs dialogs;
    StateManagerFiles files{home.folders, dialogs};
};

TEST_F(ManagerFiles, ListsTheOrdinaryFilesOfAFolderByName) {
    put(state(QStringLiteral("b.dat")), stateBytes(1));
    put(state(QStringLiteral("A.dat")), stateBytes(2));
    // A file with no extension and a hidden file both count as ordinary files, while the directory
    // made below is left out.
    put(state(QStringLiteral("notes")), "x");
    put(state(QStringLiteral(".hidden")), "x");
    QDir().mkdir(state(QStringLiteral("folder")));
    // The expected order puts "A.dat" before "b.dat", which the listing must keep whatever case
    // the names have.
    EXPECT_EQ(StateManagerFiles::ListFiles(home.folders.StatesDir),
              QStringList({".hidden", "A.dat", "b.dat", "notes"}));
    EXPECT_TRUE(StateManagerFiles::ListFiles(home.folders.ChannelsDir).isEmpty());
    // The "none/" folder is never created, so a missing folder lists as empty rather than failing.
    EXPECT_TRUE(StateManagerFiles::ListFiles(home.folders.ConfigDir + QStringLiteral("none/")).isEmpty());
    EXPECT_EQ(files.FolderPath(Folder::States), home.folders.StatesDir);
    EXPECT_EQ(files.FolderPath(Folder::Channels), home.folders.ChannelsDir);
}

TEST_F(ManagerFiles, DeleteAsksFirstAndDeletesOnlyOnYes) {
    const QString file = state(QStringLiteral("14200.0-USB.dat"));
    put(file, stateBytes(1));
    // The answers are used one per question in this order, so the first two deletes get No and
    // Closed and the third gets Yes.
    dialogs.answers = {UserDialogs::Answer::No, UserDialogs::Answer::Closed, UserDialogs::Answer::Yes};
    EXPECT_FALSE(files.Delete(file));
    EXPECT_FALSE(files.Delete(file));
    EXPECT_TRUE(QFileInfo::exists(file)) << "No, or a closed box, keeps the file";
    EXPECT_TRUE(files.Delete(file));
    EXPECT_FALSE(QFileInfo::exists(file));
    ASSERT_EQ(dialogs.questions.size(), 3);
    EXPECT_EQ(dialogs.questions[0].title, QStringLiteral("Are you sure?"));
    EXPECT_EQ(dialogs.questions[0].text, QStringLiteral("Delete file '14200.0-USB.dat'?"));

    // An empty path stands for no selection in the list.
    EXPECT_FALSE(files.Delete(QString())) << "nothing selected";
    EXPECT_EQ(dialogs.questions.size(), 3) << "nothing selected asks nothing";
    EXPECT_TRUE(dialogs.boxes.isEmpty()) << "a deletion is never reported";
}

TEST_F(ManagerFiles, RenameKeepsTheBytesAndAddsNoExtension) {
    const QString file = state(QStringLiteral("14200.0-USB.dat"));
    put(file, stateBytes(3));
    ASSERT_TRUE(files.Rename(file, QStringLiteral("Home net")));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(readAll(state(QStringLiteral("Home net"))), stateBytes(3));
    // Renaming a file to its own name reports success without a box. Nothing here counts the file
    // itself as a name that is taken.
    EXPECT_TRUE(files.Rename(state(QStringLiteral("Home net")), QStringLiteral("Home net")))
        << "the same name changes nothing";
    EXPECT_EQ(readAll(state(QStringLiteral("Home net"))), stateBytes(3));
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

TEST_F(ManagerFiles, RenameNeverReplacesAnotherFile) {
    const QString a = state(QStringLiteral("a.dat"));
    const QString b = state(QStringLiteral("b.dat"));
    put(a, stateBytes(1));
    put(b, stateBytes(2));
    QDir().mkdir(state(QStringLiteral("sub")));
    // This makes a symbolic link to a target that never exists. The name "dangling" must still
    // count as taken, even though the file it points to is absent.
    QFile::link(state(QStringLiteral("gone")), state(QStringLiteral("dangling")));

    // Three kinds of taken name are tried: an ordinary file, a directory and a dangling link. Each
    // must be refused with exactly one error box.
    for (const char* taken : {"b.dat", "sub", "dangling"}) {
        // Clearing the boxes on each pass keeps onlyBoxHeadline's count of one true for every
        // name.
        dialogs.boxes.clear();
        EXPECT_FALSE(files.Rename(a, QString::fromLatin1(taken))) << taken;
        EXPECT_EQ(onlyBoxHeadline(), QStringLiteral("Rename failed")) << taken;
        EXPECT_EQ(dialogs.boxes.constFirst().icon, UserDialogs::Icon::Error);
    }
    EXPECT_EQ(readAll(a), stateBytes(1));
    EXPECT_EQ(readAll(b), stateBytes(2));

    dialogs.boxes.clear();
    // An empty new name is refused with the same box as a taken one.
    EXPECT_FALSE(files.Rename(a, QString()));
    EXPECT_EQ(onlyBoxHeadline(), QStringLiteral("Rename failed"));
    dialogs.boxes.clear();
    // A missing source is refused, and the test then checks that the target name was not created
    // on the way.
    EXPECT_FALSE(files.Rename(state(QStringLiteral("missing.dat")), QStringLiteral("c.dat")));
    EXPECT_EQ(onlyBoxHeadline(), QStringLiteral("Rename failed"));
    EXPECT_FALSE(QFileInfo::exists(state(QStringLiteral("c.dat"))));
    // The dangling link does not show in folderEntries' list, so the next line checks separately
    // that it is still a link.
    EXPECT_EQ(folderEntries(home.folders.StatesDir), QStringList({"a.dat", "b.dat", "sub"}));
    EXPECT_TRUE(QFileInfo(state(QStringLiteral("dangling"))).isSymLink());
}

// ---- Copy names

struct CopyNameCase {
    // This is the case name that the parameterized test name is built from.
    const char* name;
    const char* selected;               // in the states folder
    const char* typed;                  // "{states}" / "{home}" stand for those folders
    // Entries without a leading slash are put under the states folder, and expanded "{home}" or
    // "{states}" paths are used as they stand.
    std::vector<const char*> existing;  // names in the states folder (and "{home}..." paths)
    // This is the expected full path, after the same placeholder expansion as typed.
    const char* target;
};

// Printing only the case name keeps googletest's parameter dumps short.
void PrintTo(const CopyNameCase& c, std::ostream* os) {
    *os << c.name;
}

class CopyNames : public ::testing::TestWithParam<CopyNameCase> {};

// CopyTarget is driven entirely by the existence predicate, so these cases never touch the disk.
TEST_P(CopyNames, FreeNameOrTheNextNumber) {
    const CopyNameCase& c = GetParam();
    // Unlike the fixture's folders, this states path has no trailing slash, so the lambda and the
    // selected path add the slash themselves.
    const QString states = QStringLiteral("/h/.Ravolent/States");
    auto expand = [&](const char* text) {
        return QString::fromUtf8(text)
            .replace(QStringLiteral("{states}"), states)
            .replace(QStringLiteral("{home}"), QStringLiteral("/h"));
    };
    std::set<QString> existing;
    for (const char* e : c.existing) {
        const QString path = expand(e);
        // For example, "a.dat" becomes "/h/.Ravolent/States/a.dat", while "{states}/" stays
        // "/h/.Ravolent/States/" with its trailing slash.
        existing.insert(path.startsWith(QLatin1Char('/')) ? path : states + QLatin1Char('/') + path);
    }
    const QString selected = states + QLatin1Char('/') + QString::fromUtf8(c.selected);
    const QString target = StateManagerFiles::CopyTarget(
        selected, expand(c.typed), [&](const QString& p) { return existing.count(p) > 0; });
    EXPECT_EQ(target, expand(c.target));
}

// Each number is chosen afresh from 1 upward. A name that is taken, typed or unchanged, is
// numbered after the selected file and never after the typed name.
const CopyNameCase copyNameCases[] = {
    {"UnchangedNameIsNumbered",
     "14200.0-USB.dat",
     "14200.0-USB.dat",
     {"14200.0-USB.dat"},
     "{states}/14200.0-USB.dat - (copy 1)"},
    {"NextNumberWhileTheFirstExists",
     "14200.0-USB.dat",
     "14200.0-USB.dat",
     {"14200.0-USB.dat", "14200.0-USB.dat - (copy 1)"},
     "{states}/14200.0-USB.dat - (copy 2)"},
    {"AFreeNumberBelowIsTakenFirst",
     "a.dat",
     "a.dat",
     {"a.dat", "a.dat - (copy 2)"},
     "{states}/a.dat - (copy 1)"},
    {"NewNameBesideTheFile", "a.dat", "b.dat", {"a.dat"}, "{states}/b.dat"},
    {"NewNameTakenIsNumberedAfterTheSelectedFile",
     "a.dat",
     "b.dat",
     {"a.dat", "b.dat"},
     "{states}/a.dat - (copy 1)"},
    {"AbsoluteFolderIsUsed", "a.dat", "{home}/elsewhere/a.dat", {"a.dat"}, "{home}/elsewhere/a.dat"},
    {"RelativeFolderIsBelowTheFilesFolder", "a.dat", "sub/a.dat", {"a.dat"}, "{states}/sub/a.dat"},
    {"PercentInTheNameStaysText", "100%s.dat", "100%s.dat", {"100%s.dat"}, "{states}/100%s.dat - (copy 1)"},
    {"EmptyNameIsTheFolderSoNumbered", "a.dat", "", {"a.dat", "{states}/"}, "{states}/a.dat - (copy 1)"},
};

// The case name becomes the test's name suffix, so each name must stay letters and digits only.
INSTANTIATE_TEST_SUITE_P(Manager, CopyNames, ::testing::ValuesIn(copyNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ManagerFiles, CopiesAreByteForByteUnderNumberedNames) {
    const QString file = state(QStringLiteral("14200.0-USB.dat"));
    put(file, stateBytes(5));
    QString target;
    // The target pointer receives the path that was chosen. It is optional, as the Evening.dat
    // copy shows.
    ASSERT_TRUE(files.Copy(file, QStringLiteral("14200.0-USB.dat"), &target));
    EXPECT_EQ(target, file + QStringLiteral(" - (copy 1)"));
    ASSERT_TRUE(files.Copy(file, QStringLiteral("14200.0-USB.dat"), &target));
    EXPECT_EQ(target, file + QStringLiteral(" - (copy 2)"));
    // The counter starts again on every copy: a freed number is used again.
    ASSERT_TRUE(QFile::remove(file + QStringLiteral(" - (copy 1)")));
    ASSERT_TRUE(files.Copy(file, QStringLiteral("14200.0-USB.dat"), &target));
    EXPECT_EQ(target, file + QStringLiteral(" - (copy 1)"));
    ASSERT_TRUE(files.Copy(file, QStringLiteral("Evening.dat")));
    for (const char* name :
         {"14200.0-USB.dat", "14200.0-USB.dat - (copy 1)", "14200.0-USB.dat - (copy 2)", "Evening.dat"})
        EXPECT_EQ(readAll(state(QString::fromLatin1(name))), stateBytes(5)) << name;
    // That makes four entries: the original, two numbered copies and Evening.dat. Any leftover
    // temporary file would make a fifth.
    EXPECT_EQ(folderEntries(home.folders.StatesDir).size(), 4) << "no temporary file is left";

    // Into another folder by its path.
    ASSERT_TRUE(files.Copy(file, channel(QStringLiteral("Evening.dat"))));
    EXPECT_EQ(readAll(channel(QStringLiteral("Evening.dat"))), stateBytes(5));
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

TEST_F(ManagerFiles, FailedCopiesSaySoAndCreateNothing) {
    const QString file = state(QStringLiteral("a.dat"));
    put(file, stateBytes(1));
    // ConfigDir with "no such folder/" is never created, so the copy has no folder to write into.
    EXPECT_FALSE(files.Copy(file, home.folders.ConfigDir + QStringLiteral("no such folder/a.dat")));
    EXPECT_EQ(onlyBoxHeadline(), QStringLiteral("Copy failed"));

    dialogs.boxes.clear();
    EXPECT_FALSE(files.Copy(state(QStringLiteral("gone.dat")), QStringLiteral("b.dat")));
    EXPECT_EQ(onlyBoxHeadline(), QStringLiteral("Copy failed"));
    // Neither failure created anything, so a.dat is still the only entry.
    EXPECT_EQ(folderEntries(home.folders.StatesDir), QStringList({"a.dat"}));

    // A disk that fills up part-way leaves no half copy.
    put(file, QByteArray(8192, 'x'));
    dialogs.boxes.clear();
    {
        // The limit lasts only for this block, so the checks after it can read and list files
        // normally.
        FileSizeLimit limit(4096);
        EXPECT_FALSE(files.Copy(file, QStringLiteral("big copy")));
    }
    EXPECT_EQ(onlyBoxHeadline(), QStringLiteral("Copy failed"));
    // The copy that stopped at 4096 bytes left neither a "big copy" file nor a temporary one.
    EXPECT_EQ(folderEntries(home.folders.StatesDir), QStringList({"a.dat"}));
}

TEST_F(ManagerFiles, LongPathsAreUsedWholeOrRefusedWhole) {
    // Names close to the file system's limit of 255 bytes, in a folder that makes every
    // full path longer than 255 characters.
    // (The safe writer's temporary name adds 7 characters to the name it writes.)
    const QString long230 = QString(226, QLatin1Char('n')) + QStringLiteral(".dat");
    // This makes sure the full path goes past 255 characters, so the path length alone is no
    // reason to refuse.
    ASSERT_GT(state(long230).size(), 255);
    put(state(QStringLiteral("short.dat")), stateBytes(7));

    ASSERT_TRUE(files.Rename(state(QStringLiteral("short.dat")), long230));
    EXPECT_EQ(readAll(state(long230)), stateBytes(7));
    QString target;
    ASSERT_TRUE(files.Copy(state(long230), long230, &target));
    EXPECT_EQ(target, state(long230) + QStringLiteral(" - (copy 1)"));
    EXPECT_EQ(readAll(target), stateBytes(7));
    // The move carries the 230-character name unchanged into the channels folder.
    ASSERT_EQ(files.Move(state(long230), Folder::Channels), MoveResult::Moved);
    EXPECT_EQ(readAll(channel(long230)), stateBytes(7));
    EXPECT_TRUE(dialogs.boxes.isEmpty());

    // The numbered name of a 250-character name is beyond the limit: refused, and no
    // shortened name appears instead.
    const QString long250 = QString(246, QLatin1Char('m')) + QStringLiteral(".dat");
    put(state(long250), stateBytes(8));
    // The listing is taken before the refusals so the test can see that nothing was added,
    // shortened or removed.
    const QStringList before = folderEntries(home.folders.StatesDir);
    EXPECT_FALSE(files.Copy(state(long250), long250));
    EXPECT_EQ(onlyBoxHeadline(), QStringLiteral("Copy failed"));
    EXPECT_EQ(folderEntries(home.folders.StatesDir), before);
    dialogs.boxes.clear();
    // 260 characters is past the limit, so the rename is refused and the old name stays.
    EXPECT_FALSE(files.Rename(state(long250), long250 + QString(10, QLatin1Char('x'))));
    EXPECT_EQ(onlyBoxHeadline(), QStringLiteral("Rename failed"));
    EXPECT_EQ(folderEntries(home.folders.StatesDir), before);
}

// ---- Moves

TEST_F(ManagerFiles, MovesBothWaysWithIdenticalBytes) {
    put(state(QStringLiteral("14200.0-USB.dat")), stateBytes(1));
    ASSERT_EQ(files.Move(state(QStringLiteral("14200.0-USB.dat")), Folder::Channels), MoveResult::Moved);
    EXPECT_FALSE(QFileInfo::exists(state(QStringLiteral("14200.0-USB.dat"))));
    EXPECT_EQ(readAll(channel(QStringLiteral("14200.0-USB.dat"))), stateBytes(1));

    ASSERT_EQ(files.Move(channel(QStringLiteral("14200.0-USB.dat")), Folder::States), MoveResult::Moved);
    EXPECT_FALSE(QFileInfo::exists(channel(QStringLiteral("14200.0-USB.dat"))));
    EXPECT_EQ(readAll(state(QStringLiteral("14200.0-USB.dat"))), stateBytes(1));
    // A move into a folder with no file of that name asks nothing.
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_TRUE(dialogs.boxes.isEmpty());
    // An empty path returns NothingSelected.
    EXPECT_EQ(files.Move(QString(), Folder::States), MoveResult::NothingSelected);
}

TEST_F(ManagerFiles, MoveAsksBeforeReplacing) {
    put(state(QStringLiteral("a.dat")), stateBytes(1));
    put(channel(QStringLiteral("a.dat")), stateBytes(2));
    dialogs.answers = {UserDialogs::Answer::No};
    // With No, the move returns Declined and leaves both files as they were.
    EXPECT_EQ(files.Move(state(QStringLiteral("a.dat")), Folder::Channels), MoveResult::Declined);
    ASSERT_EQ(dialogs.questions.size(), 1);
    // The question must name the full target path and say that it will be replaced.
    EXPECT_TRUE(dialogs.questions[0].text.contains(channel(QStringLiteral("a.dat"))));
    EXPECT_TRUE(dialogs.questions[0].text.contains(QStringLiteral("replace")));
    EXPECT_EQ(readAll(state(QStringLiteral("a.dat"))), stateBytes(1));
    EXPECT_EQ(readAll(channel(QStringLiteral("a.dat"))), stateBytes(2));

    dialogs.answers = {UserDialogs::Answer::Yes};
    EXPECT_EQ(files.Move(state(QStringLiteral("a.dat")), Folder::Channels), MoveResult::Moved);
    EXPECT_FALSE(QFileInfo::exists(state(QStringLiteral("a.dat"))));
    EXPECT_EQ(readAll(channel(QStringLiteral("a.dat"))), stateBytes(1));
    // After the Yes, the source bytes replace the old file and no temporary file remains beside
    // it.
    EXPECT_EQ(folderEntries(home.folders.ChannelsDir), QStringList({"a.dat"}));
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

TEST_F(ManagerFiles, FailedMovesKeepTheSourceAndSaySo) {
    // The copy fails part-way while replacing: the file it was to replace and the
    // source both stay as they were.
    put(state(QStringLiteral("big.dat")), QByteArray(8192, 'b'));
    put(channel(QStringLiteral("big.dat")), stateBytes(4));
    // The Yes lets the move reach its copy step, which then fails at the size limit.
    dialogs.answers = {UserDialogs::Answer::Yes};
    {
        FileSizeLimit limit(4096);
        EXPECT_EQ(files.Move(state(QStringLiteral("big.dat")), Folder::Channels), MoveResult::CopyFailed);
    }
    EXPECT_EQ(onlyBoxHeadline(), QStringLiteral("Move failed"));
    EXPECT_EQ(readAll(state(QStringLiteral("big.dat"))), QByteArray(8192, 'b'));
    EXPECT_EQ(readAll(channel(QStringLiteral("big.dat"))), stateBytes(4));
    // The half-written replacement is gone, and big.dat still holds its old bytes.
    EXPECT_EQ(folderEntries(home.folders.ChannelsDir), QStringList({"big.dat"}));

    // A source that has gone meanwhile.
    dialogs.boxes.clear();
    // There is no file of this name in the channels folder, so no question is asked before the
    // copy fails.
    EXPECT_EQ(files.Move(state(QStringLiteral("gone.dat")), Folder::Channels), MoveResult::CopyFailed);
    EXPECT_EQ(onlyBoxHeadline(), QStringLiteral("Move failed"));

    // The copy worked but the source cannot be deleted: both are there, and the box
    // says so.
    put(state(QStringLiteral("kept.dat")), stateBytes(6));
    dialogs.boxes.clear();
    // RemoveFile is a replaceable member, so returning false makes only the delete step fail after
    // the copy has succeeded.
    files.RemoveFile = [](const QString&) { return false; };
    EXPECT_EQ(files.Move(state(QStringLiteral("kept.dat")), Folder::Channels), MoveResult::DeleteFailed);
    EXPECT_EQ(onlyBoxHeadline(), QStringLiteral("Move failed"));
    // The box must say that the source could not be deleted and name it, because the file is now
    // in both folders.
    EXPECT_TRUE(dialogs.boxes.constFirst().text.contains(QStringLiteral("could not be deleted")));
    EXPECT_TRUE(dialogs.boxes.constFirst().text.contains(QStringLiteral("kept.dat")));
    EXPECT_EQ(readAll(state(QStringLiteral("kept.dat"))), stateBytes(6));
    EXPECT_EQ(readAll(channel(QStringLiteral("kept.dat"))), stateBytes(6));
}

TEST_F(ManagerFiles, MovingAFileOntoItselfIsRefused) {
    // The channels folder is the states folder under another name: a copy onto the
    // file itself followed by deleting it would lose it.
    ASSERT_TRUE(QDir(home.folders.ChannelsDir).removeRecursively());
    // chopped(1) drops the trailing slash, because the link's own path must not end in one.
    ASSERT_TRUE(QFile::link(home.folders.StatesDir, home.folders.ChannelsDir.chopped(1)));
    put(state(QStringLiteral("a.dat")), stateBytes(9));
    EXPECT_EQ(files.Move(state(QStringLiteral("a.dat")), Folder::Channels), MoveResult::SameFile);
    EXPECT_EQ(onlyBoxHeadline(), QStringLiteral("Move failed"));
    // SameFile is decided before any replace question, although a file of that name appears to
    // exist in the target.
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_EQ(readAll(state(QStringLiteral("a.dat"))), stateBytes(9));
}

}  // namespace
