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
    //% "Dimmer level = "
    QT_TRID_NOOP("skanti.dimlevel"),
    //% "Dimmer level 5 (maximum)."
    QT_TRID_NOOP("skanti.dimlevelmax"),
    //% "Dimmer level 0 (minimum)."
    QT_TRID_NOOP("skanti.dimlevmin"),
    //% "Net error occurred: %s"
    QT_TRID_NOOP("skanti.errornet"),
    //% "GetProgramVersion failed, please enable\nversion informations in Project Options."
    QT_TRID_NOOP("skanti.getprogvfail"),
    //% "Can't set that split mode."
    QT_TRID_NOOP("skanti.invalidsplit"),
    //% "Mode change not allowed here."
    QT_TRID_NOOP("skanti.notallowed"),
    //% "No version info."
    QT_TRID_NOOP("skanti.noversinfo"),
    //% "Own 2182 frequency found."
    QT_TRID_NOOP("skanti.own2182freq"),
    //% "Own 500 frequency found."
    QT_TRID_NOOP("skanti.own500freq"),
    //% "WARNING!\nRemote connected with Transceiver\nand/or Status reading enabled,\nexpect possible strange effects!"
    QT_TRID_NOOP("skanti.transstatusena"),
    //% "Tuning completed."
    QT_TRID_NOOP("skanti.tuncompleted"),
    //% "Volume attenuation at maximum (99)."
    QT_TRID_NOOP("skanti.volattmax"),
    //% "Volume attenuation at minimum (0)."
    QT_TRID_NOOP("skanti.volattmin"),
    //% "Volume attenuation: "
    QT_TRID_NOOP("skanti.volumeatt"),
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
