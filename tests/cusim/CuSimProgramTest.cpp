// The simulator's program: --help names every option with what it does and ends with
// status 0; a wrong option gives the usage on standard error and status 2.

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

namespace {

struct Finished {
    int exitCode = -1;
    QString out, err;
};

// Runs the simulator to its end (30 s at most).
Finished runSimulator(const QStringList& arguments) {
    QProcess sim;
    sim.start(qEnvironmentVariable("RAVOLENT_BINARY_DIR") + QStringLiteral("/tests/cusim/cusim"), arguments);
    Finished run;
    if (!sim.waitForFinished(30000) || sim.exitStatus() != QProcess::NormalExit) {
        sim.kill();
        sim.waitForFinished(5000);
        return run;
    }
    run.exitCode = sim.exitCode();
    run.out = QString::fromLocal8Bit(sim.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(sim.readAllStandardError());
    return run;
}

// The options named in a text ("--word"), in order, each once.
QStringList optionsIn(const QString& text) {
    static const QRegularExpression option(QStringLiteral("--[a-z][a-z-]*"));
    QStringList names;
    for (const QRegularExpressionMatch& m : option.globalMatch(text))
        if (!names.contains(m.captured())) names << m.captured();
    return names;
}

// The description of an option in the help text: what follows its name and argument on
// its own line (two spaces in) and on the more deeply indented lines after it.
QString descriptionOf(const QString& help, const QString& option) {
    const QStringList lines = help.split(QLatin1Char('\n'));
    static const QRegularExpression entry(QStringLiteral("^  (--[a-z-]+)(?: \\S+)?(.*)$"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch m = entry.match(lines.at(i));
        if (!m.hasMatch() || m.captured(1) != option) continue;
        QString description = m.captured(2).trimmed();
        while (i + 1 < lines.size() && lines.at(i + 1).startsWith(QStringLiteral("      ")))
            description += QLatin1Char(' ') + lines.at(++i).trimmed();
        return description;
    }
    return QString();
}

TEST(CuSimProgram, HelpDescribesEveryOptionAndEndsWithStatusZero) {
    const Finished help = runSimulator({QStringLiteral("--help")});
    ASSERT_EQ(help.exitCode, 0) << help.err.toStdString();
    EXPECT_EQ(help.err, QString());
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: cusim"))) << help.out.toStdString();

    // The options the usage of a wrong call names, and --help itself.
    const Finished wrong = runSimulator({QStringLiteral("--frobnicate")});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_EQ(wrong.out, QString());
    QStringList options = optionsIn(wrong.err);
    EXPECT_EQ(options, (QStringList{"--baud", "--require-link", "--trace", "--link", "--profile", "--floor",
                                    "--steady"}));
    options << QStringLiteral("--help");
    for (const QString& option : options) {
        const QString description = descriptionOf(help.out, option);
        EXPECT_GE(description.split(QLatin1Char(' '), Qt::SkipEmptyParts).size(), 3)
            << option.toStdString() << " has no description: \"" << description.toStdString() << "\"";
    }
    // And no other.
    static const QRegularExpression entryLine(QStringLiteral("^  (--[a-z-]+)"),
                                              QRegularExpression::MultilineOption);
    QStringList described;
    for (const QRegularExpressionMatch& m : entryLine.globalMatch(help.out)) described << m.captured(1);
    EXPECT_EQ(described, options);
}

// --help among other options is answered the same way, without starting the unit.
TEST(CuSimProgram, HelpAfterOtherOptions) {
    const Finished help = runSimulator({QStringLiteral("--steady"), QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    EXPECT_EQ(help.out, runSimulator({QStringLiteral("--help")}).out);
}

}  // namespace
