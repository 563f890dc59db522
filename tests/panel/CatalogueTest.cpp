// The translatable texts: every identifier of the program resolves to its English
// text in the built-in catalogue, and another language's catalogue, when one exists,
// is loaded over it.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include "StartUp.h"

namespace {

// Pairs an identifier with the exact English text that qtTrId must return for it; leading and
// trailing spaces, line breaks and printf-style or %1 placeholders are part of the expected text.
struct Text {
    const char* id;
    const char* english;
};

// The whole catalogue: 172 identifiers with their English texts.
const Text catalogue[] = {
    {"skanti.anttxoff", "Antenna & TX OFF, press TX ON/OFF to resume."},
    {"skanti.areusure", "       Are you sure?       "},
    {"skanti.bfo", "BFO = "},
    {"skanti.bfofinvalid", "BFO frequency invalid."},
    {"skanti.bfostored", "BFO frequency stored: "},
    {"skanti.cantopenserial", "Can't open serial port "},
    {"skanti.cantrelease", "Priority cannot be released with Status reading enabled."},
    {"skanti.cantwlaststate", "Can't write last state file."},
    {"skanti.cantwritestate", "Can't write state file."},
    {"skanti.chanmanager", "Channel Manager"},
    {"skanti.channelmode", "Channel mode, state unknown."},
    {"skanti.channotdef", "Channel %d not defined.\nRestoring previous state."},
    {"skanti.checkinst", "Check your installation."},
    {"skanti.closeprogr", "Close program"},
    {"skanti.closecontrolport", "Scan control port closed"},
    {"skanti.colfilesnotf", "One or more color files were not found."},
    {"skanti.commandfailed", "Command failed."},
    {"skanti.configmessedup", "Very old or messed up config file,\nstarting with a default one."},
    {"skanti.confignotfound", "Config file not found, loading and saving\ndefault configuration."},
    {"skanti.copyrightst", "Copyright (C) 2026 the Ravolent developers, GNU GPL version 3 or later."},
    {"skanti.cuv", "CU8000 version: "},
    {"skanti.currentscanparams",
     "Current scan parameters:\nStart=%d, Stop=%d, Dwell=%d.%ds, OpenControlPort=%s"},
    {"skanti.cuv92notfound", "CU8000 V92.0 NOT found."},
    {"skanti.cuv92only", "Only available in CU8000 V92.0."},
    {"skanti.defaultstep", "Default step is "},
    {"skanti.dimlevel", "Dimmer level = "},
    {"skanti.dimlevelmax", "Dimmer level 5 (maximum)."},
    {"skanti.dimlevmin", "Dimmer level 0 (minimum)."},
    {"skanti.dir", "Directory"},
    {"skanti.dlerec", "DLE received, attempting CU reconnection."},
    {"skanti.docfilesnotf", "Manual and/or license files not found."},
    {"skanti.done", "Done."},
    {"skanti.dormststa",
     "Dormant state started.\nAfter this delay, press [SUPPLY ON/OFF]\non the CU. Leave the power supply "
     "on."},
    {"skanti.dwelltimeset", "Dwell time set to %1.1fs"},
    {"skanti.enterbfofreq", "Enter BFO frequency in kHz."},
    {"skanti.enterchannel", "Enter channel number (0..75)."},
    {"skanti.enterscanstart",
     "Enter scan start channel # (0..74)\nPress [SET TIME] to define dwell.\nPress [RX]/[TX] to open/close "
     "scan control port.\nPress [SCAN] to start scanning.\nPress [ENTER] to stop on current channel."},
    {"skanti.enterscanstop", "Enter scan stop channel # (%d..75)."},
    {"skanti.enterdwell", "Enter scan dwell time (0.1..9.9)."},
    {"skanti.enterfpairs", "Enter one or more frequency pairs."},
    {"skanti.enterregvalue", "Enter register value in binary."},
    {"skanti.enterstep", "Enter value (0.1...99.9 kHz)."},
    {"skanti.entertestnum", "Enter start test number."},
    {"skanti.entertime",
     "Enter time (4 digits).\nPress SET TIME again for PC time.\nPress RCL to display wakeup time\nPress RX "
     "to set wakeup time\nPress ENTER when done."},
    {"skanti.enterwakeup", "Enter wakeup time as HHMM and press ENTER when done."},
    {"skanti.error", "Error"},
    {"skanti.errorreadingconf", "Error reading config file"},
    {"skanti.errrdngstate", "Error reading current state."},
    {"skanti.errornet", "Net error occurred: %s"},
    {"skanti.expectstbe", "Expect strange behaviour in scaling routines."},
    {"skanti.failedtoinit", "Failed to initialize communications.\nRetry?"},
    {"skanti.filenotfound", "File not found."},
    {"skanti.getprogvfail",
     "GetProgramVersion failed, please enable\nversion informations in Project Options."},
    {"skanti.gotgreater", "Status: got >"},
    {"skanti.initprogram", "Initializing Ravolent..."},
    {"skanti.invalidchannel", "Invalid channel number."},
    {"skanti.invalidreply", "Invalid Reply received."},
    {"skanti.invalidsplit", "Can't set that split mode."},
    {"skanti.invalidstep", "Programmable step must be 0.1 kHz...99.9 kHz."},
    {"skanti.invalidtestnum", "Start test number invalid."},
    {"skanti.invalidtime", "Invalid time."},
    {"skanti.loadinglaststa", "Loading last state from disk."},
    {"skanti.loadingsfromcu", "Loading state from CU8000."},
    {"skanti.nochannels", "No channels defined"},
    {"skanti.nonsquarepix", "This screen does not have square pixels:"},
    {"skanti.noprevstate", "No previous state found, using default."},
    {"skanti.noreply", "No reply, status reading disabled."},
    {"skanti.normalmode", "Normal mode."},
    {"skanti.notallowed", "Mode change not allowed here."},
    {"skanti.notf", " not found."},
    {"skanti.nothing", "nothing"},
    {"skanti.notinthatstate", "Not in that state, ignored."},
    {"skanti.noversinfo", "No version info."},
    {"skanti.of20", " of 20 ("},
    {"skanti.okcuv92found", "OK, CU8000 V92.0 found."},
    {"skanti.oldupdating", "Old format config file found, read and updated to the new XML format."},
    {"skanti.onlyinthecu", "Required value is shown only in the CU"},
    {"skanti.opencontrolport", "Scan control port opened."},
    {"skanti.own2182freq", "Own 2182 frequency found."},
    {"skanti.own500freq", "Own 500 frequency found."},
    {"skanti.pownormal", "Power normal."},
    {"skanti.powreduced", "Power reduced."},
    {"skanti.pressenter", "Press ENTER when done."},
    {"skanti.previousstate",
     "Previous state was %s, frequency unknown.\nPlease set RX and/or TX frequencies."},
    {"skanti.progname", "Ravolent "},
    {"skanti.progtunestepdi", "Programmable tune step disabled."},
    {"skanti.progtunestepen", "Programmable tune step enabled."},
    {"skanti.prompt", "_"},
    {"skanti.psewait", "Please wait"},
    {"skanti.readingbfofreq", "Reading BFO frequency."},
    {"skanti.ready", "Ready!"},
    {"skanti.reallyexit", "    Really exit?    "},
    {"skanti.recv", "Recv: "},
    {"skanti.registerset", "%s register set to %sb (%dd)."},
    {"skanti.released", "Remote priority released."},
    {"skanti.resetdone", "Reset done."},
    {"skanti.reststate", "Restoring state."},
    {"skanti.sent", "Sent: "},
    {"skanti.sresult", " Result: "},
    {"skanti.retryno", "Retry #"},
    {"skanti.rxcanttune", "RX can't tune to that frequency."},
    {"skanti.savechan", "Save Channel File"},
    {"skanti.savechanfilt", "Channel files (*.dat)"},
    {"skanti.savestate", "Save state file"},
    {"skanti.savestatefilt", "State files (*.dat)"},
    {"skanti.scanbufmode", "ScanBuf mode, frequency unknown."},
    {"skanti.scanparams1", "Scan set from channel %d to channel %d."},
    {"skanti.scantu", "SCAN_TU"},
    {"skanti.sendalarm", "REALLY SEND ALARM?"},
    {"skanti.sendcrecvd", "SendCommand received %s."},
    {"skanti.sendingalarm", "SENDING ALARM!"},
    {"skanti.speedtooslow", "Serial speed too slow, status reading disabled."},
    {"skanti.spkrbits00", "Found SPKR bits = 00"},
    {"skanti.stopgreaterstart", "Stop channel must be greater than start channel"},
    {"skanti.statemanager", "State manager"},
    {"skanti.stopalarm", "Alarm stopped."},
    {"skanti.swrgreat4", "SWR > 4."},
    {"skanti.swrless4", "SWR < 4."},
    {"skanti.testalsta", "Test alarm started."},
    {"skanti.testno", "Test #%s%s %s%s"},
    {"skanti.testtimeoutexpired", "Timeout waiting for test result."},
    {"skanti.testtimeoutexpired1", "Cycle RTX power and press [POWER ON/OFF]."},
    {"skanti.timeoutforstar", "Timeout waiting for '*'."},
    {"skanti.timeoutwdle", "Timeout waiting for DLE."},
    {"skanti.timexpcmd", "Timeout expired (CMD)."},
    {"skanti.toexit", "To exit Chan/Scan select 'Exit Chan/Scan modes' menu."},
    {"skanti.transstatusena",
     "WARNING!\nRemote connected with Transceiver\nand/or Status reading enabled,\nexpect possible strange "
     "effects!"},
    {"skanti.trytorec", "Trying to reconnect to the CU."},
    {"skanti.tuc", "TU8000 configuration: "},
    {"skanti.tuv", "TU8000 version: "},
    {"skanti.tuncompleted", "Tuning completed."},
    {"skanti.tuningerror", "ATU8000 tuning erroneous."},
    {"skanti.tuningsuccess", "ATU8000 tuning successful."},
    {"skanti.txcanttune", "TX can't tune to that frequency."},
    {"skanti.unsupportedconfig", "WARNING: unsupported config file version %1\nTriyng to read it anyway."},
    {"skanti.untoreadoptr", "Unable to read option register."},
    {"skanti.usstbfo", "Using stored BFO frequency."},
    {"skanti.volattmax", "Volume attenuation at maximum (99)."},
    {"skanti.volattmin", "Volume attenuation at minimum (0)."},
    {"skanti.volumeatt", "Volume attenuation: "},
    {"skanti.wakeupset", "Wakeup time set to: "},
    {"skanti.youareintx", "Note: you are transmitting."},
    {"uscan.cantcreatefile", "Can't create file %s."},
    {"uscan.cantopenfile", "Can't open file %s."},
    {"uscan.cantwritefile", "Can't write file %s."},
    {"uscan.cantreadfile", "Can't read file %s."},
    {"uscan.errorscanning", "Error while scanning."},
    {"uscan.startscan", "Start scan"},
    {"uscan.somecommandsfailed", "One or more commands failed."},
    {"uscan.scanning", "Scanning%s(%d/%d)"},
    {"uscan.stopgreaterstart", "Stop frequency must be greater that start frequency."},
    {"uscan.scancsvfilename", "Scan-%s-%d-%d.csv"},
    {"uscan.soff", "Off"},
    {"uscan.son", "On"},
    {"uscan.swide", "Wide"},
    {"uscan.sintermediate", "Intermediate"},
    {"uscan.snarrow", "Narrow"},
    {"uscan.sverynarrow", "Very narrow"},
    {"uscan.setupnotfound", "SETUP line not found, not loading file."},
    {"uscan.usingprogstep", "Using programmable step feature, tuning speed reduced"},
    {"uparse.remcmdnotrec", "Remote command not recognized: %s"},
    {"uparse.remcmdnotimp", "Remote command not implemented: %s"},
    {"uparse.remcmdnotava", "Remote command not available: %s"},
    {"uparse.extprotnotsupp", "Extended response protocol is not supported"},
    {"uparse.senthamlibcmds", "Sent: %s to port %d"},
    {"uparse.recvhamlibcmds", "Recv: %s %s %s from port %d"},
    {"umanager.areusure", "Are you sure?"},
    {"umanager.delefile", "Delete file '"},
    {"ucopy.copynamest", "%s - (copy %d)"},
    {"ucopy.copyfailed", "Copy failed"},
    {"urename.renamefailed", "Rename failed"},
    {"utcp.invalidsyntax", "Invalid syntax, use address:port"},
};

// qtTrId returns the identifier itself when no installed translator knows it, so this test can
// only pass if the English catalogue is installed before it runs. Every row is checked even after
// a failure, because EXPECT_EQ does not stop the loop.
TEST(Catalogue, EveryIdentifierResolvesToItsEnglishText) {
    for (const Text& t : catalogue) {
        // The copyright line's wording is our own; it only has to be there.
        if (QLatin1String(t.id) == QLatin1String("skanti.copyrightst")) {
            // Only the prefix is checked, so the years or holders in that line can change without
            // breaking the test.
            EXPECT_TRUE(qtTrId(t.id).startsWith(QLatin1String("Copyright")));
            // Skips the exact comparison below, which would otherwise fail on any change of
            // wording.
            continue;
        }
        // Comparing std::string values makes gtest print both texts on a mismatch, and the
        // streamed identifier names the failing row. For example, "skanti.areusure" must keep its
        // seven leading and trailing spaces.
        EXPECT_EQ(qtTrId(t.id).toStdString(), std::string(t.english)) << t.id;
    }
}

// Loads the test-only "zz" catalogue over the English one, checks both a translated and an
// untranslated identifier, and then refuses two codes that have no file or that contain a path.
TEST(Catalogue, AnotherLanguageReplacesItsTextsOnly) {
    // If RAVOLENT_BINARY_DIR is unset, qEnvironmentVariable yields an empty string, and the search
    // folder becomes "/tests/languages", where no catalogue is expected.
    const QStringList folders{qEnvironmentVariable("RAVOLENT_BINARY_DIR") +
                              QStringLiteral("/tests/languages")};
    // The caller owns the returned translator: this test later removes it from the application and
    // deletes it.
    QTranslator* zz =
        startup::LoadLanguageCatalogue(*QCoreApplication::instance(), QStringLiteral("zz"), folders);
    // ASSERT rather than EXPECT, so a null result ends the test before the lookups and the delete
    // below use it.
    ASSERT_NE(zz, nullptr);
    EXPECT_EQ(qtTrId("skanti.closeprogr"), QStringLiteral("Programm beenden"));
    // The "zz" catalogue has no entry for this identifier, so the lookup falls through to the
    // English catalogue installed earlier instead of returning the identifier.
    EXPECT_EQ(qtTrId("skanti.reallyexit"), QStringLiteral("    Really exit?    "))
        << "untranslated texts stay English";
    // Removal comes before the delete, and it also returns later tests in this process to English,
    // which the next expectation checks.
    QCoreApplication::removeTranslator(zz);
    delete zz;
    EXPECT_EQ(qtTrId("skanti.closeprogr"), QStringLiteral("Close program"));

    // A well-formed code with no catalogue file in the folders yields nullptr, not an empty
    // translator.
    EXPECT_EQ(startup::LoadLanguageCatalogue(*QCoreApplication::instance(), QStringLiteral("xx"), folders),
              nullptr)
        << "no catalogue for that language";
    // Joined to the folder, "../languages/zz" would lead back into the same folder that holds the
    // "zz" catalogue, yet the code is refused. A code therefore cannot steer the load through the
    // file system.
    EXPECT_EQ(startup::LoadLanguageCatalogue(*QCoreApplication::instance(), QStringLiteral("../languages/zz"),
                                             folders),
              nullptr);
}

// Each row gives a full argument list, the program name included, and the language code that
// should be chosen from it. An empty code means that no language is taken.
TEST(Catalogue, LanguageChoiceOfTheCommandLine) {
    const struct {
        // Element 0 is the program name, as in argv. The "-style x" row shows that other options
        // before the language option are skipped.
        QStringList arguments;
        // Accepted examples are "it", "de" and "pt_BR": two to five letters or underscores.
        // Refused examples are "d" (one letter), "abcdef" (six), "de/x" (a slash) and "e1" (a
        // digit); each yields "".
        const char* code;
    } cases[] = {
        {{"ravolent", "--lang=it"}, "it"},
        {{"ravolent", "-l", "de"}, "de"},
        {{"ravolent", "--lang", "pt_BR"}, "pt_BR"},
        {{"ravolent", "-style", "x", "-l", "fr"}, "fr"},
        {{"ravolent"}, ""},
        {{"ravolent", "-l"}, ""},
        // Codes reach file names: anything but 2 to 5 letters or underscores is ignored.
        {{"ravolent", "--lang=../../etc/passwd"}, ""},
        {{"ravolent", "-l", "d"}, ""},
        {{"ravolent", "-l", "abcdef"}, ""},
        {{"ravolent", "--lang=de/x"}, ""},
        {{"ravolent", "--lang=e1"}, ""},
    };
    // QString::fromLatin1("") gives an empty QString for the refused rows. The joined argument
    // list identifies the failing row in the output.
    for (const auto& c : cases)
        EXPECT_EQ(startup::LanguageFromArguments(c.arguments), QString::fromLatin1(c.code))
            << c.arguments.join(QLatin1Char(' ')).toStdString();
}

// The code as given, acceptable or not, for the line that says no translation is installed.
TEST(Catalogue, LanguageArgumentAsGiven) {
    // Each row gives an argument list and the raw code that LanguageArgument reports for it. A
    // code that is given but not acceptable is still returned, so the startup message can quote
    // it.
    const struct {
        QStringList arguments;
        // std::nullopt means that no language option with a following word was found. A QString,
        // even an empty one, means a code was given.
        std::optional<QString> code;
    } cases[] = {
        {{"ravolent", "--lang=xx"}, QStringLiteral("xx")},
        {{"ravolent", "-l", "d", "--lang=de"}, QStringLiteral("d")},
        {{"ravolent", "--lang", "../x"}, QStringLiteral("../x")},
        {{"ravolent", "--lang="}, QString()},
        {{"ravolent"}, std::nullopt},
        {{"ravolent", "de"}, std::nullopt},
        {{"ravolent", "-l"}, std::nullopt},
        {{"ravolent", "--lang"}, std::nullopt},
    };
    // EXPECT_EQ compares the optionals, so a present empty string and nullopt count as different
    // results.
    for (const auto& c : cases)
        EXPECT_EQ(startup::LanguageArgument(c.arguments), c.code)
            << c.arguments.join(QLatin1Char(' ')).toStdString();
}

}  // namespace
