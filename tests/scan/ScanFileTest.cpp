// Band-scan files: the exact file of a scan, a save and load round trip, the proposed
// name and folder, the malformed files and their messages, a locale with a decimal
// comma, and saves that fail (never leaving a torn file in place of an older one).

#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <csignal>

#include "ScanFixture.h"

namespace {

class ScanFileTest : public ScanTest {
  protected:
    void TearDown() override {
        QLocale::setDefault(QLocale::c());
        ScanTest::TearDown();
    }

    // A short scan of 7.000 to 7.002 MHz in 1 kHz steps (AM, wide, speaker off) that
    // measures the levels 5 and 13.
    void twoPointScan() {
        setProfile({0, {{7000000, 5, 1}, {7001000, 13, 1}}});
        setRange(7000000, 7002000, 1000);
        scan->BSTARTScaNClick();
        ASSERT_EQ(scan->Points().size(), 2u);
    }
    void save(const QString& file) {
        scanDialogs.saveAnswers.push_back(file);
        scan->BSAVESCANClick();
    }
    void load(const QString& file) {
        scanDialogs.openAnswers.push_back(file);
        scan->BLOADCSVClick();
    }
    static QByteArray contents(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
};

const QByteArray TwoPointFile = "\"SETUP\";\"7000000:7002000:1000:0:0:0:\"\n07.000000;05\n07.001000;13\n";

TEST_F(ScanFileTest, ATwoPointScanIsSavedAsThreeLines) {
    twoPointScan();
    save(path(QStringLiteral("two.csv")));
    EXPECT_EQ(contents(path(QStringLiteral("two.csv"))), TwoPointFile);
    EXPECT_TRUE(scanDialogs.messages.isEmpty());
    ASSERT_EQ(scanDialogs.fileDialogs.size(), 1u);
    EXPECT_EQ(scanDialogs.fileDialogs[0].folder, folder.path());
    EXPECT_EQ(scanDialogs.fileDialogs[0].proposedName,
              QStringLiteral("Scan-05-03-2025-14-07-30-7000000-7002000.csv"));
    EXPECT_EQ(scanDialogs.fileDialogs[0].filter, QStringLiteral("CSV files (*.csv)"));
}

TEST_F(ScanFileTest, ACancelledSaveWritesNothing) {
    twoPointScan();
    scan->BSAVESCANClick();
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(scanDialogs.messages.isEmpty());
}

TEST_F(ScanFileTest, ASavedScanLoadsBackWithItsSetUp) {
    setRange(14000000, 14010000, 1000);
    scan->CBMODEChange(scanModeUSB);
    scan->SetBandwidth(scanNarrow);
    scan->SetSpeaker(scanSpeakerOn);
    scan->BSTARTScaNClick();
    const std::vector<ScanPoint> points = scan->Points();
    const ScanSetup saved = scan->Setup();
    save(path(QStringLiteral("round.csv")));

    scan->BCLEARSCANClick();
    scan->SetStart(100000);
    scan->SetStop(200000);
    ASSERT_TRUE(scan->SetStep(10));
    scan->CBMODEChange(scanModeAM);
    scan->SetBandwidth(scanWide);
    scan->SetSpeaker(scanSpeakerOff);
    load(path(QStringLiteral("round.csv")));

    EXPECT_TRUE(scanDialogs.messages.isEmpty()) << scanDialogs.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(scan->Setup(), saved);
    EXPECT_FALSE(scan->Setup().BandwidthEnabled);  // USB
    ASSERT_EQ(scan->Points().size(), points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        EXPECT_NEAR(scan->Points()[k].MHz, points[k].MHz, 1e-9) << k;
        EXPECT_EQ(scan->Points()[k].Level, points[k].Level) << k;
    }
    EXPECT_FALSE(scan->FixedRange());  // the axis fits the points
    EXPECT_EQ(scanDialogs.fileDialogs.back().filter, QStringLiteral("CSV scan files (*.csv)"));
    EXPECT_EQ(scanDialogs.fileDialogs.back().folder, folder.path());
}

TEST_F(ScanFileTest, ACancelledLoadKeepsThePointsAndLeavesTheAxisAutomatic) {
    twoPointScan();
    scan->BLOADCSVClick();
    EXPECT_EQ(scan->Points().size(), 2u);
    EXPECT_FALSE(scan->FixedRange());
    EXPECT_TRUE(scanDialogs.messages.isEmpty());
}

// ---- Files that are not what they should be

struct LoadCase {
    const char* name;
    QByteArray bytes;
    QString message;           // empty: none
    bool pointsKept;           // the scan's own points are still there
    std::size_t pointsLoaded;  // otherwise: the points of the file
    std::function<void(const ScanSetup&)> check;
};

// The set-up before each load: 14.000 to 14.002 MHz by 1 kHz, CW, narrow, speaker on.
const ScanSetup Before = [] {
    ScanSetup s;
    s.Start = 14000000;
    s.Stop = 14002000;
    s.Step = 1000;
    s.Mode = scanModeCW;
    s.Bandwidth = scanNarrow;
    s.Speaker = scanSpeakerOn;
    return s;
}();

const LoadCase LoadCases[] = {
    {"EmptyFile", "", QStringLiteral("SETUP line not found, not loading file."), true, 0,
     [](const ScanSetup& s) { EXPECT_EQ(s, Before); }},
    {"NoSetupLine", "07.000000;05\n07.001000;13\n", QStringLiteral("SETUP line not found, not loading file."),
     true, 0, [](const ScanSetup& s) { EXPECT_EQ(s, Before); }},
    {"SpeakerNotANumber", "\"SETUP\";\"7000000:7002000:500:2:1:x:\"\n07.000000;05\n", QString(), false, 1,
     [](const ScanSetup& s) {
         EXPECT_EQ(s.Start, 7000000);
         EXPECT_EQ(s.Stop, 7002000);
         EXPECT_EQ(s.Step, 500);
         EXPECT_EQ(s.Mode, scanModeUSB);
         EXPECT_FALSE(s.BandwidthEnabled);
         EXPECT_EQ(s.Bandwidth, scanIntermediate);
         EXPECT_EQ(s.Speaker, scanSpeakerOn);  // unchanged
     }},
    {"ListIndexOutsideTheList", "\"SETUP\";\"7000000:7002000:1000:7:9:-1:\"\n", QString(), false, 0,
     [](const ScanSetup& s) {
         EXPECT_EQ(s.Mode, scanModeCW);
         EXPECT_TRUE(s.BandwidthEnabled);
         EXPECT_EQ(s.Bandwidth, scanNarrow);
         EXPECT_EQ(s.Speaker, -1);  // no selection
     }},
    {"StopNotAWholeNumber", "\"SETUP\";\"7000000:7.1:1000:0:0:0:\"\n07.000000;05\n",
     QStringLiteral("\"7.1\" is not a valid whole number."), false, 0,
     [](const ScanSetup& s) {
         EXPECT_EQ(s.Start, 7000000);  // taken before the bad field
         EXPECT_EQ(s.Stop, Before.Stop);
         EXPECT_EQ(s.Mode, Before.Mode);
     }},
    {"SetupLineEndsAfterTheStep", "\"SETUP\";\"7000000:7002000:1000\"\n",
     QStringLiteral("\"1000\"\" is not a valid whole number."), false, 0,
     [](const ScanSetup& s) { EXPECT_EQ(s.Stop, 7002000); }},
    {"NegativeStep", "\"SETUP\";\"7000000:7002000:-500:0:0:0:\"\n07.000000;05\n",
     QStringLiteral("\"-500\" is not a valid frequency step."), false, 0,
     [](const ScanSetup& s) { EXPECT_EQ(s.Step, Before.Step); }},
    // The unit's programmable step ends at 999 x 100 Hz.
    {"StepAboveTheUnitsRange", "\"SETUP\";\"7000000:7002000:150000:0:0:0:\"\n07.000000;05\n",
     QStringLiteral("\"150000\" is not a valid frequency step."), false, 0,
     [](const ScanSetup& s) {
         EXPECT_EQ(s.Start, 7000000);  // taken before the bad field
         EXPECT_EQ(s.Step, Before.Step);
     }},
    {"StepJustAboveTheFieldsDigits", "\"SETUP\";\"7000000:7002000:100000:0:0:0:\"\n07.000000;05\n",
     QStringLiteral("\"100000\" is not a valid frequency step."), false, 0,
     [](const ScanSetup& s) { EXPECT_EQ(s.Step, Before.Step); }},
    {"StepJustBelowZero", "\"SETUP\";\"7000000:7002000:-1:0:0:0:\"\n07.000000;05\n",
     QStringLiteral("\"-1\" is not a valid frequency step."), false, 0,
     [](const ScanSetup& s) { EXPECT_EQ(s.Step, Before.Step); }},
    // Every step the field takes loads as it stands; Start rounds it for the unit.
    {"StepAtTheUnitsLimit", "\"SETUP\";\"7000000:7002000:99900:0:0:0:\"\n07.000000;05\n", QString(), false, 1,
     [](const ScanSetup& s) { EXPECT_EQ(s.Step, 99900); }},
    {"StepJustAboveTheUnitsLimit", "\"SETUP\";\"7000000:7002000:99901:0:0:0:\"\n07.000000;05\n", QString(),
     false, 1, [](const ScanSetup& s) { EXPECT_EQ(s.Step, 99901); }},
    {"StepBetweenTheUnitsLimitAndTheFields", "\"SETUP\";\"7000000:7002000:99950:0:0:0:\"\n07.000000;05\n",
     QString(), false, 1, [](const ScanSetup& s) { EXPECT_EQ(s.Step, 99950); }},
    {"LargestStepTheFieldTakes", "\"SETUP\";\"7000000:7002000:99999:0:0:0:\"\n07.000000;05\n", QString(),
     false, 1, [](const ScanSetup& s) { EXPECT_EQ(s.Step, 99999); }},
    {"StepZero", "\"SETUP\";\"7000000:7002000:0:0:0:0:\"\n07.000000;05\n", QString(), false, 1,
     [](const ScanSetup& s) { EXPECT_EQ(s.Step, 0); }},
    {"LevelNotANumber",
     "\"SETUP\";\"7000000:7002000:1000:0:0:0:\"\n07.000000;05\n07.001000;zz\n07.002000;09\n",
     QStringLiteral("\"zz\" is not a valid number."), false, 1, [](const ScanSetup&) {}},
    {"LinesWithoutSemicolonCrLfAndLongLines",
     "\"SETUP\";\"7000000:7002000:1000:0:0:0:\"\r\n\r\nnote\r\n07.000000;05\r\n07.001000;13" +
         QByteArray(250, ' ') + "zz\r07.002000;11",
     QString(), false, 3, [](const ScanSetup&) {}},
};

class LoadCaseTest : public ScanFileTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadCaseTest, LoadsWhatTheFileAllowsAndSaysWhatItDoesNot) {
    const LoadCase& c = GetParam();
    setRange(Before.Start, Before.Stop, Before.Step);
    scan->CBMODEChange(Before.Mode);
    scan->SetBandwidth(Before.Bandwidth);
    scan->SetSpeaker(Before.Speaker);
    scan->BSTARTScaNClick();
    const std::vector<ScanPoint> own = scan->Points();
    ASSERT_EQ(own.size(), 2u);

    const QString file = path(QStringLiteral("case.csv"));
    write(file, c.bytes);
    load(file);
    EXPECT_EQ(scanDialogs.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    if (c.pointsKept)
        EXPECT_EQ(scan->Points(), own);
    else
        EXPECT_EQ(scan->Points().size(), c.pointsLoaded);
    c.check(scan->Setup());
}

INSTANTIATE_TEST_SUITE_P(Files, LoadCaseTest, ::testing::ValuesIn(LoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScanFileTest, AStepTheUnitDoesNotTakeIsRefusedAndNeverSent) {
    setRange(7000000, 7002000, 25000);
    const QString file = path(QStringLiteral("wide-step.csv"));
    write(file, "\"SETUP\";\"7000000:7200000:150000:0:0:0:\"\n07.000000;05\n");
    load(file);
    EXPECT_EQ(scanDialogs.messages, QStringList{QStringLiteral("\"150000\" is not a valid frequency step.")});
    EXPECT_EQ(scan->Setup().Step, 25000);

    // Start sends the step that stayed, 250 x 100 Hz, never 1500.
    sim.clearRecord();
    scan->BSTARTScaNClick();
    const std::string sent = sim.received();
    const std::string step = "{16\r242\r250\rw3\r";
    EXPECT_EQ(sent.substr(0, step.size()), step);
    EXPECT_EQ(sent.find("1500"), std::string::npos);
    // The file's stop, 7.200 MHz, was taken before its step: 7.000 to 7.175 MHz.
    EXPECT_EQ(scan->Points().size(), 8u);
}

// The step field and a file's step follow one rule: a file loads a step exactly when
// the field takes it (what Start sends for each is the set-up's table).
TEST_F(ScanFileTest, AFileLoadsExactlyTheStepsTheFieldTakes) {
    const QString file = path(QStringLiteral("step.csv"));
    for (const int32_t step : {-100000, -1, 0, 1, 99, 150, 99900, 99901, 99950, 99999, 100000, 150000}) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(scan->SetStep(2500));
        const bool fieldTakes = scan->SetStep(step);
        ASSERT_TRUE(scan->SetStep(2500));
        scanDialogs.messages.clear();
        write(file, "\"SETUP\";\"7000000:7002000:" + QByteArray::number(step) + ":0:0:0:\"\n");
        load(file);
        EXPECT_EQ(scan->Setup().Step, fieldTakes ? step : 2500);
        EXPECT_EQ(scanDialogs.messages.isEmpty(), fieldTakes);
    }
}

// Saved before any scan, the step stands in the file as typed, and loads back with the
// points.
TEST_F(ScanFileTest, AStepSavedAsTypedLoadsBackWithThePointsAndStartSendsTheUnitsLargestStep) {
    const QString earlier = path(QStringLiteral("earlier.csv"));
    write(earlier, TwoPointFile);
    load(earlier);
    ASSERT_EQ(scan->Points().size(), 2u);
    ASSERT_TRUE(scan->SetStep(99950));
    const QString file = path(QStringLiteral("wide-step.csv"));
    save(file);
    EXPECT_EQ(contents(file), QByteArray(TwoPointFile).replace(":1000:", ":99950:"));

    scan->BCLEARSCANClick();
    ASSERT_TRUE(scan->SetStep(1000));
    load(file);
    EXPECT_TRUE(scanDialogs.messages.isEmpty()) << scanDialogs.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(scan->Setup().Step, 99950);
    EXPECT_EQ(scan->Points(), (std::vector<ScanPoint>{{7.0, 5}, {7.001, 13}}));

    // Start: 999 x 100 Hz, the unit's largest step (never 1000), and the field shows it.
    scan->SetStop(7200000);
    sim.clearRecord();
    scan->BSTARTScaNClick();
    const std::string step = "{16\r242\r999\rw3\r";
    EXPECT_EQ(sim.received().substr(0, step.size()), step);
    EXPECT_EQ(scan->Setup().Step, 99900);
    // 7.0000, 7.0999 and 7.1998 MHz after the two loaded points.
    ASSERT_EQ(scan->Points().size(), 5u);
    EXPECT_NEAR(scan->Points().back().MHz, 7.1998, 1e-9);
}

TEST_F(ScanFileTest, AFileThatCannotBeOpenedOrReadKeepsThePoints) {
    twoPointScan();
    const QString missing = path(QStringLiteral("missing.csv"));
    load(missing);
    load(folder.path());
    // Opens, but the first read fails (no memory at address 0).
    load(QStringLiteral("/proc/self/mem"));
    EXPECT_EQ(scanDialogs.messages, (QStringList{QStringLiteral("Can't open file %1.").arg(missing),
                                                 QStringLiteral("Can't open file %1.").arg(folder.path()),
                                                 QStringLiteral("Can't read file /proc/self/mem.")}));
    EXPECT_EQ(scan->Points().size(), 2u);
}

TEST_F(ScanFileTest, UnderADecimalCommaLocaleFilesUseCommasAndReadBackOnlyThere) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    twoPointScan();
    const QString file = path(QStringLiteral("komma.csv"));
    save(file);
    EXPECT_EQ(contents(file), QByteArray(TwoPointFile).replace('.', ','));
    scan->BCLEARSCANClick();
    load(file);
    EXPECT_TRUE(scanDialogs.messages.isEmpty());
    ASSERT_EQ(scan->Points().size(), 2u);
    EXPECT_EQ(scan->Points()[1].Level, 13);

    // Under a locale with a decimal point the point lines are not numbers.
    QLocale::setDefault(QLocale::c());
    load(file);
    EXPECT_EQ(scanDialogs.messages, QStringList{QStringLiteral("\"07,000000\" is not a valid number.")});
    EXPECT_TRUE(scan->Points().empty());
    // And a file with decimal points is not read under the comma locale either.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    write(file, TwoPointFile);
    scanDialogs.messages.clear();
    load(file);
    EXPECT_EQ(scanDialogs.messages, QStringList{QStringLiteral("\"07.000000\" is not a valid number.")});
}

// ---- Saves that fail

TEST_F(ScanFileTest, AFolderThatIsMissingGivesOneCreateMessage) {
    twoPointScan();
    const QString file = path(QStringLiteral("no/such/folder/scan->csv"));
    save(file);
    EXPECT_EQ(scanDialogs.messages, QStringList{QStringLiteral("Can't create file %1.").arg(file)});
}

TEST_F(ScanFileTest, AWriteThatFailsIsReportedOnceAndLeavesTheOlderFile) {
    const QString file = path(QStringLiteral("older.csv"));
    write(file, TwoPointFile);
    setRange(7000000, 7100000, 1000);
    scan->BSTARTScaNClick();
    ASSERT_EQ(scan->Points().size(), 100u);

    // Files of this process may not grow beyond 300 bytes: the write fails half-way.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 300;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    save(file);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(scanDialogs.messages, QStringList{QStringLiteral("Can't write file %1.").arg(file)});
    EXPECT_EQ(contents(file), TwoPointFile);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("older.csv")});
}

}  // namespace
