// The program's translatable texts that no code of the program shows yet (the others
// stand with their English text where they are shown). Listing them here puts them
// into the English catalogue, so every identifier of the program resolves to its
// English text from the start. Texts with %s and %d take their values by replacing
// those markers, in order; "\n" separates the lines of a message of several lines.
//
// An identifier moves out of this list when code that shows it gets its text.

#include <QtGlobal>

namespace {

// The texts stand on one line each, as the catalogue tools read them.
// clang-format off
[[maybe_unused]] const char* const catalogue[] = {
    // skanti
    //% "Antenna & TX OFF, press TX ON/OFF to resume."
    QT_TRID_NOOP("skanti.anttxoff"),
    //% "       Are you sure?       "
    QT_TRID_NOOP("skanti.areusure"),
    //% "BFO = "
    QT_TRID_NOOP("skanti.bfo"),
    //% "BFO frequency stored: "
    QT_TRID_NOOP("skanti.bfostored"),
    //% "Priority cannot be released with Status reading enabled."
    QT_TRID_NOOP("skanti.cantrelease"),
    //% "Channel mode, state unknown."
    QT_TRID_NOOP("skanti.channelmode"),
    //% "Channel %d not defined.\nRestoring previous state."
    QT_TRID_NOOP("skanti.channotdef"),
    //% "Scan control port closed"
    QT_TRID_NOOP("skanti.closecontrolport"),
    //% "CU8000 version: "
    QT_TRID_NOOP("skanti.cuv"),
    //% "Current scan parameters:\nStart=%d, Stop=%d, Dwell=%d.%ds, OpenControlPort=%s"
    QT_TRID_NOOP("skanti.currentscanparams"),
    //% "Default step is "
    QT_TRID_NOOP("skanti.defaultstep"),
    //% "Dimmer level = "
    QT_TRID_NOOP("skanti.dimlevel"),
    //% "Dimmer level 5 (maximum)."
    QT_TRID_NOOP("skanti.dimlevelmax"),
    //% "Dimmer level 0 (minimum)."
    QT_TRID_NOOP("skanti.dimlevmin"),
    //% "Dwell time set to %1.1fs"
    QT_TRID_NOOP("skanti.dwelltimeset"),
    //% "Enter BFO frequency in kHz."
    QT_TRID_NOOP("skanti.enterbfofreq"),
    //% "Enter channel number (0..75)."
    QT_TRID_NOOP("skanti.enterchannel"),
    //% "Enter scan start channel # (0..74)\nPress [SET TIME] to define dwell.\nPress [RX]/[TX] to open/close scan control port.\nPress [SCAN] to start scanning.\nPress [ENTER] to stop on current channel."
    QT_TRID_NOOP("skanti.enterscanstart"),
    //% "Enter scan stop channel # (%d..75)."
    QT_TRID_NOOP("skanti.enterscanstop"),
    //% "Enter scan dwell time (0.1..9.9)."
    QT_TRID_NOOP("skanti.enterdwell"),
    //% "Enter one or more frequency pairs."
    QT_TRID_NOOP("skanti.enterfpairs"),
    //% "Enter register value in binary."
    QT_TRID_NOOP("skanti.enterregvalue"),
    //% "Enter value (0.1...99.9 kHz)."
    QT_TRID_NOOP("skanti.enterstep"),
    //% "Enter start test number."
    QT_TRID_NOOP("skanti.entertestnum"),
    //% "Enter time (4 digits).\nPress SET TIME again for PC time.\nPress RCL to display wakeup time\nPress RX to set wakeup time\nPress ENTER when done."
    QT_TRID_NOOP("skanti.entertime"),
    //% "Enter wakeup time as HHMM and press ENTER when done."
    QT_TRID_NOOP("skanti.enterwakeup"),
    //% "Net error occurred: %s"
    QT_TRID_NOOP("skanti.errornet"),
    //% "GetProgramVersion failed, please enable\nversion informations in Project Options."
    QT_TRID_NOOP("skanti.getprogvfail"),
    //% "Invalid channel number."
    QT_TRID_NOOP("skanti.invalidchannel"),
    //% "Invalid Reply received."
    QT_TRID_NOOP("skanti.invalidreply"),
    //% "Can't set that split mode."
    QT_TRID_NOOP("skanti.invalidsplit"),
    //% "Programmable step must be 0.1 kHz...99.9 kHz."
    QT_TRID_NOOP("skanti.invalidstep"),
    //% "Start test number invalid."
    QT_TRID_NOOP("skanti.invalidtestnum"),
    //% "Invalid time."
    QT_TRID_NOOP("skanti.invalidtime"),
    //% "Normal mode."
    QT_TRID_NOOP("skanti.normalmode"),
    //% "Mode change not allowed here."
    QT_TRID_NOOP("skanti.notallowed"),
    //% "Not in that state, ignored."
    QT_TRID_NOOP("skanti.notinthatstate"),
    //% "No version info."
    QT_TRID_NOOP("skanti.noversinfo"),
    //% "Required value is shown only in the CU"
    QT_TRID_NOOP("skanti.onlyinthecu"),
    //% "Scan control port opened."
    QT_TRID_NOOP("skanti.opencontrolport"),
    //% "Own 2182 frequency found."
    QT_TRID_NOOP("skanti.own2182freq"),
    //% "Own 500 frequency found."
    QT_TRID_NOOP("skanti.own500freq"),
    //% "Press ENTER when done."
    QT_TRID_NOOP("skanti.pressenter"),
    //% "Previous state was %s, frequency unknown.\nPlease set RX and/or TX frequencies."
    QT_TRID_NOOP("skanti.previousstate"),
    //% "Programmable tune step disabled."
    QT_TRID_NOOP("skanti.progtunestepdi"),
    //% "_"
    QT_TRID_NOOP("skanti.prompt"),
    //% "%s register set to %sb (%dd)."
    QT_TRID_NOOP("skanti.registerset"),
    //% "Remote priority released."
    QT_TRID_NOOP("skanti.released"),
    //% " Result: "
    QT_TRID_NOOP("skanti.sresult"),
    //% "RX can't tune to that frequency."
    QT_TRID_NOOP("skanti.rxcanttune"),
    //% "ScanBuf mode, frequency unknown."
    QT_TRID_NOOP("skanti.scanbufmode"),
    //% "Scan set from channel %d to channel %d."
    QT_TRID_NOOP("skanti.scanparams1"),
    //% "SCAN_TU"
    QT_TRID_NOOP("skanti.scantu"),
    //% "REALLY SEND ALARM?"
    QT_TRID_NOOP("skanti.sendalarm"),
    //% "SENDING ALARM!"
    QT_TRID_NOOP("skanti.sendingalarm"),
    //% "Serial speed too slow, status reading disabled."
    QT_TRID_NOOP("skanti.speedtooslow"),
    //% "Stop channel must be greater than start channel"
    QT_TRID_NOOP("skanti.stopgreaterstart"),
    //% "Alarm stopped."
    QT_TRID_NOOP("skanti.stopalarm"),
    //% "Test alarm started."
    QT_TRID_NOOP("skanti.testalsta"),
    //% "Test #%s%s %s%s"
    QT_TRID_NOOP("skanti.testno"),
    //% "Timeout waiting for test result."
    QT_TRID_NOOP("skanti.testtimeoutexpired"),
    //% "Cycle RTX power and press [POWER ON/OFF]."
    QT_TRID_NOOP("skanti.testtimeoutexpired1"),
    //% "Timeout waiting for '*'."
    QT_TRID_NOOP("skanti.timeoutforstar"),
    //% "Timeout waiting for DLE."
    QT_TRID_NOOP("skanti.timeoutwdle"),
    //% "WARNING!\nRemote connected with Transceiver\nand/or Status reading enabled,\nexpect possible strange effects!"
    QT_TRID_NOOP("skanti.transstatusena"),
    //% "TU8000 configuration: "
    QT_TRID_NOOP("skanti.tuc"),
    //% "TU8000 version: "
    QT_TRID_NOOP("skanti.tuv"),
    //% "Tuning completed."
    QT_TRID_NOOP("skanti.tuncompleted"),
    //% "TX can't tune to that frequency."
    QT_TRID_NOOP("skanti.txcanttune"),
    //% "Volume attenuation at maximum (99)."
    QT_TRID_NOOP("skanti.volattmax"),
    //% "Volume attenuation at minimum (0)."
    QT_TRID_NOOP("skanti.volattmin"),
    //% "Volume attenuation: "
    QT_TRID_NOOP("skanti.volumeatt"),
    //% "Wakeup time set to: "
    QT_TRID_NOOP("skanti.wakeupset"),
    //% "Note: you are transmitting."
    QT_TRID_NOOP("skanti.youareintx"),
    // uscan
    //% "Error while scanning."
    QT_TRID_NOOP("uscan.errorscanning"),
    // uparse
    //% "Remote command not recognized: %s"
    QT_TRID_NOOP("uparse.remcmdnotrec"),
    //% "Remote command not implemented: %s"
    QT_TRID_NOOP("uparse.remcmdnotimp"),
    //% "Remote command not available: %s"
    QT_TRID_NOOP("uparse.remcmdnotava"),
    //% "Extended response protocol is not supported"
    QT_TRID_NOOP("uparse.extprotnotsupp"),
    //% "Sent: %s to port %d"
    QT_TRID_NOOP("uparse.senthamlibcmds"),
    //% "Recv: %s %s %s from port %d"
    QT_TRID_NOOP("uparse.recvhamlibcmds"),
    // utcp
    //% "Invalid syntax, use address:port"
    QT_TRID_NOOP("utcp.invalidsyntax"),
};
// clang-format on

}  // namespace
