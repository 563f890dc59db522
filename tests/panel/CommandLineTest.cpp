// The command line: --help and --version answered without a display, the options the
// program does not know and a language with no translation reported while the window
// opens as before, and a start with no display that says so in one line and ends with
// status 1. The real program is run. The manual page names the options, files and port.

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include "CommandLine.h"
#include "PanelFixture.h"
#include "StateFiles.h"
#include "VirtualDisplay.h"
#include "version.h"

namespace {

TEST(CommandLine, UnknownOptions) {
    const struct {
        const char* name;
        QStringList arguments;  // after the program's name
        QStringList unknown;
    } rows[] = {
        {"none", {}, {}},
        {"the language options", {"--lang=de", "-l", "pt_BR", "--lang", "it"}, {}},
        {"a language code that looks like an option", {"-l", "--frob"}, {}},
        {"an unacceptable language code", {"--lang=x"}, {}},
        {"help and version", {"--help", "--version"}, {}},
        {"words that are no options", {"de", "file.txt"}, {}},
        {"unknown ones in order", {"--frob", "-l", "de", "-x", "--lang=de", "--lang-de"}, {"--frob", "-x", "--lang-de"}},
        {"a lone dash", {"-"}, {"-"}},
        {"a last -l, with no code", {"--lang=de", "-l"}, {"-l"}},
        {"a last --lang, with no code", {"-l", "de", "--lang"}, {"--lang"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(commandline::UnknownOptions(QStringList{QStringLiteral("ravolent")} + row.arguments), row.unknown);
    }
}

TEST(CommandLine, EarlyRequests) {
    const struct {
        std::vector<const char*> argv;
        commandline::Request request;
    } rows[] = {
        {{"ravolent"}, commandline::Request::Run},
        {{"ravolent", "--lang=de", "--frob"}, commandline::Request::Run},
        {{"ravolent", "--help"}, commandline::Request::Help},
        {{"ravolent", "-l", "de", "--version", "--help"}, commandline::Request::Version},
        {{"--help"}, commandline::Request::Run},  // the program's own name
    };
    for (const auto& row : rows)
        EXPECT_EQ(commandline::EarlyRequest(int(row.argv.size()), row.argv.data()), row.request)
            << row.argv.back();
}

// The manual page (its source as configured, before it is compressed) names every
// option of --help, the files under ~/.Ravolent, the remote-control port and the manual.
TEST(CommandLine, ManualPageNamesTheOptionsTheFilesThePortAndTheManual) {
    QFile file(qEnvironmentVariable("RAVOLENT_BINARY_DIR") +
               QStringLiteral("/resources/debian/plain/ravolent.1"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    // As it reads: roff's escaped hyphens plain.
    const QString page =
        QString::fromUtf8(file.readAll()).replace(QStringLiteral("\\-"), QStringLiteral("-"));
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])--?[a-z]+"));
    QStringList options;
    for (const QRegularExpressionMatch& m : option.globalMatch(commandline::UsageText()))
        options << m.captured();
    options.removeDuplicates();
    EXPECT_EQ(options, (QStringList{"--lang", "-l", "--help", "--version"}));
    for (const QString& name : options) {
        const QRegularExpression alone(QStringLiteral("(?<![\\w-])") + QRegularExpression::escape(name) +
                                       QStringLiteral("(?![\\w-])"));
        EXPECT_TRUE(page.contains(alone)) << name.toStdString();
    }

    const UserFolders folders = UserFolders::ForHome(QStringLiteral("~"));
    for (const QString& path : {folders.ConfigDir + QLatin1String(ConfigFile::ConfigFileName),
                                folders.ConfigDir + QLatin1String(StateFiles::LastStateFileName),
                                folders.StatesDir, folders.ChannelsDir, folders.BandScansDir})
        EXPECT_TRUE(page.contains(path)) << path.toStdString();

    const TConfig settings = DefaultSettings();
    const QString port = settings.TCPServerHost + QLatin1Char(':') + QString::number(settings.TCPServerPort);
    EXPECT_TRUE(page.contains(port)) << port.toStdString();
    EXPECT_TRUE(page.contains(folders.DocDir + QStringLiteral("Manual-en.txt")));
    EXPECT_TRUE(page.contains(commandline::VersionLine().trimmed())) << "the example of --version";
}

// Runs the program from the build tree with a fresh home folder.
class ProgramCommandLine : public ::testing::Test {
  protected:
    void TearDown() override {
        if (program.state() == QProcess::NotRunning) return;
        program.terminate();
        if (!program.waitForFinished(10000)) program.kill();
        program.waitForFinished(5000);
    }
    // The environment with no display of any kind.
    QProcessEnvironment withoutDisplay() const {
        QProcessEnvironment env = EnvironmentOnDisplay(QString(), home.path(), BuildDataDir());
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        return env;
    }
    void start(const QProcessEnvironment& env, const QStringList& arguments) {
        program.setProcessEnvironment(env);
        program.start(qEnvironmentVariable("RAVOLENT_BINARY_DIR") + QStringLiteral("/src/ravolent"),
                      arguments);
    }
    // Runs the program to its end; false when it did not end within 30 s.
    bool run(const QProcessEnvironment& env, const QStringList& arguments) {
        start(env, arguments);
        if (!program.waitForFinished(30000)) return false;
        out = QString::fromLocal8Bit(program.readAllStandardOutput());
        err = QString::fromLocal8Bit(program.readAllStandardError());
        return true;
    }
    // Starts the program on the offscreen platform with first-run settings and waits for
    // the lines on standard error; true when they came and it still runs a second later,
    // its window up and its event loop running. err then holds all it said.
    bool runWindowSaying(const QStringList& arguments, const QStringList& lines,
                         const QString& dataDir = BuildDataDir()) {
        const UserFolders folders = startup::Folders(home.path(), dataDir);
        startup::CreateUserFolders(folders);
        WriteSettingsFile(folders, DefaultSettings());
        QProcessEnvironment env = withoutDisplay();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("RAVOLENT_DATA_DIR"), dataDir);
        start(env, arguments);
        if (!program.waitForStarted(10000)) return false;
        const auto allSaid = [&] {
            for (const QString& line : lines)
                if (!err.contains(line)) return false;
            return true;
        };
        const bool saidOrEnded = QTest::qWaitFor(
            [&] {
                err += QString::fromLocal8Bit(program.readAllStandardError());
                return allSaid() || program.state() == QProcess::NotRunning;
            },
            30000);
        if (!saidOrEnded || !allSaid()) return false;
        QTest::qWait(1000);
        err += QString::fromLocal8Bit(program.readAllStandardError());
        return program.state() == QProcess::Running;
    }
    TestHome home;
    QProcess program;
    QString out, err;
};

TEST_F(ProgramCommandLine, HelpPrintsTheUsageWithoutADisplay) {
    ASSERT_TRUE(run(withoutDisplay(), {QStringLiteral("--help")}));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << err.toStdString();
    EXPECT_EQ(out, commandline::UsageText());
    EXPECT_TRUE(out.startsWith(QStringLiteral("Usage: ravolent [--lang=CODE | -l CODE]\n")));
    EXPECT_TRUE(out.contains(QStringLiteral("--version")));
    EXPECT_EQ(err, QString());
    EXPECT_FALSE(QDir(home.path() + QStringLiteral("/.Ravolent")).exists()) << "nothing of a start";
}

// The caption's version text and the package's version, which CMake's project version gives.
TEST_F(ProgramCommandLine, VersionPrintsBothVersionsWithoutADisplay) {
    ASSERT_TRUE(run(withoutDisplay(), {QStringLiteral("-l"), QStringLiteral("de"), QStringLiteral("--version")}));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << err.toStdString();
    const QString caption = startup::VersionText(RAVOLENT_VERSION_MAJOR, RAVOLENT_VERSION_MINOR,
                                                 RAVOLENT_VERSION_PATCH, RAVOLENT_VERSION_TWEAK);
    const QString package = QStringLiteral("%1.%2.%3.%4")
                                .arg(RAVOLENT_VERSION_MAJOR)
                                .arg(RAVOLENT_VERSION_MINOR)
                                .arg(RAVOLENT_VERSION_PATCH)
                                .arg(RAVOLENT_VERSION_TWEAK);
    EXPECT_EQ(package, QStringLiteral(RAVOLENT_VERSION_STRING));
    EXPECT_EQ(out, QStringLiteral("Ravolent ") + caption + QStringLiteral(" (package ") + package +
                       QStringLiteral(")\n"));
    EXPECT_EQ(out, commandline::VersionLine());
    EXPECT_EQ(err, QString());
}

TEST_F(ProgramCommandLine, NoDisplaySaysSoInOneLineAndEndsWithStatusOne) {
    ASSERT_TRUE(run(withoutDisplay(), {}));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "not aborted";
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_EQ(err, QStringLiteral("ravolent: no display could be opened (neither DISPLAY nor WAYLAND_DISPLAY is set)\n"));
    EXPECT_EQ(out, QString());

    // An X display that is not there: named in the line.
    int number = 90;
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))) ++number;
    QProcessEnvironment env = withoutDisplay();
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(number));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    ASSERT_TRUE(run(env, {}));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "not aborted";
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_EQ(err, QStringLiteral("ravolent: no display could be opened (DISPLAY=:%1)\n").arg(number));
}

// An unknown option is named on standard error; the language options are not (their
// code has its own line, as no translation for it is installed); the program goes on
// and runs until it is ended.
TEST_F(ProgramCommandLine, UnknownOptionIsNamedAndTheWindowOpens) {
    const QString expected =
        QStringLiteral("ravolent: unknown option \"--frobnicate\" ignored (see --help)\n");
    EXPECT_TRUE(runWindowSaying({QStringLiteral("-l"), QStringLiteral("zz"), QStringLiteral("--frobnicate")},
                                {expected, commandline::NoTranslationLine(QStringLiteral("zz"))}))
        << err.toStdString();
    EXPECT_EQ(err.count(QStringLiteral("ravolent:")), 2) << err.toStdString();
}

// A language with no translation installed: one line says so, and the window opens in English.
TEST_F(ProgramCommandLine, LanguageWithoutTranslationSaysSoAndTheWindowOpens) {
    const QString expected =
        QStringLiteral("ravolent: no translation for \"xx\" is installed; the texts stay English\n");
    EXPECT_TRUE(runWindowSaying({QStringLiteral("--lang=xx")}, {expected})) << err.toStdString();
    EXPECT_EQ(err.count(QStringLiteral("ravolent:")), 1) << err.toStdString();
}

// A translation that is installed (the test catalogue of "zz" in the data folder's
// languages/): no line.
TEST_F(ProgramCommandLine, InstalledTranslationIsTakenWithoutALine) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    for (const char* folder : {"Img", "doc"})
        ASSERT_TRUE(QFile::link(BuildDataDir() + QLatin1Char('/') + QLatin1String(folder),
                                data.filePath(QLatin1String(folder))));
    ASSERT_TRUE(QDir(data.path()).mkdir(QStringLiteral("languages")));
    ASSERT_TRUE(QFile::copy(
        qEnvironmentVariable("RAVOLENT_BINARY_DIR") + QStringLiteral("/tests/languages/ravolent_zz.qm"),
        data.filePath(QStringLiteral("languages/ravolent_zz.qm"))));
    EXPECT_TRUE(runWindowSaying({QStringLiteral("-l"), QStringLiteral("zz")}, {}, data.path()))
        << err.toStdString();
    // Nothing either until it has ended.
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(10000));
    err += QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_EQ(err.count(QStringLiteral("ravolent:")), 0) << err.toStdString();
}

// -l with no code after it: the line of an unknown option, and the window opens.
TEST_F(ProgramCommandLine, LastLanguageOptionWithoutCodeIsUnknown) {
    const QString expected = QStringLiteral("ravolent: unknown option \"-l\" ignored (see --help)\n");
    EXPECT_TRUE(runWindowSaying({QStringLiteral("-l")}, {expected})) << err.toStdString();
    EXPECT_EQ(err.count(QStringLiteral("ravolent:")), 1) << err.toStdString();
}

}  // namespace
