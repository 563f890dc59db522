// The command line: --help and --version answered without a display, the options the
// program does not know reported while the window opens as before, and a start with no
// display that says so in one line and ends with status 1. The real program is run.

#include <QDir>
#include <QProcess>
#include <QTest>

#include "CommandLine.h"
#include "PanelFixture.h"
#include "VirtualDisplay.h"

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
    // Runs the program to its end; false when it did not end within 30 s.
    bool run(const QProcessEnvironment& env, const QStringList& arguments) {
        program.setProcessEnvironment(env);
        program.start(qEnvironmentVariable("RAVOLENT_BINARY_DIR") + QStringLiteral("/src/ravolent"), arguments);
        if (!program.waitForFinished(30000)) return false;
        out = QString::fromLocal8Bit(program.readAllStandardOutput());
        err = QString::fromLocal8Bit(program.readAllStandardError());
        return true;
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

TEST_F(ProgramCommandLine, VersionPrintsTheVersionWithoutADisplay) {
    ASSERT_TRUE(run(withoutDisplay(), {QStringLiteral("-l"), QStringLiteral("de"), QStringLiteral("--version")}));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << err.toStdString();
    EXPECT_EQ(out, QStringLiteral("Ravolent ") + startup::ProgramVersionText() + QLatin1Char('\n'));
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

// An unknown option is named on standard error; the language options are not; the
// program goes on and runs until it is ended.
TEST_F(ProgramCommandLine, UnknownOptionIsNamedAndTheWindowOpens) {
    const UserFolders folders = startup::Folders(home.path(), BuildDataDir());
    startup::CreateUserFolders(folders);
    WriteSettingsFile(folders, DefaultSettings());
    QProcessEnvironment env = withoutDisplay();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(qEnvironmentVariable("RAVOLENT_BINARY_DIR") + QStringLiteral("/src/ravolent"),
                  {QStringLiteral("-l"), QStringLiteral("zz"), QStringLiteral("--frobnicate")});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString expected = QStringLiteral("ravolent: unknown option \"--frobnicate\" ignored (see --help)\n");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            err += QString::fromLocal8Bit(program.readAllStandardError());
            return err.contains(expected) || program.state() == QProcess::NotRunning;
        },
        30000))
        << err.toStdString();
    ASSERT_TRUE(err.contains(expected)) << err.toStdString();
    // Still running a second later: its window is up and its event loop runs.
    QTest::qWait(1000);
    EXPECT_EQ(program.state(), QProcess::Running) << err.toStdString();
    err += QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_EQ(err.count(QStringLiteral("ravolent:")), 1) << err.toStdString();
}

}  // namespace
