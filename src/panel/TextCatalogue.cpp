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
    //% "GetProgramVersion failed, please enable\nversion informations in Project Options."
    QT_TRID_NOOP("skanti.getprogvfail"),
    //% "No version info."
    QT_TRID_NOOP("skanti.noversinfo"),
    //% "Volume attenuation: "
    QT_TRID_NOOP("skanti.volumeatt"),
    // uscan
    //% "Error while scanning."
    QT_TRID_NOOP("uscan.errorscanning"),
};
// clang-format on

}  // namespace
