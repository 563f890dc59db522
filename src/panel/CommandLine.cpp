/*
 * Produces the command-line answers and texts the start-up prints: a scan of raw argv for --help
 * or --version, the usage and version lines, and the list of unrecognised options with their
 * warning lines. EarlyRequest reads C strings, while UnknownOptions reads the QStringList form of
 * the same arguments.
 */
#include "CommandLine.h"

#include <cstring>

#include "StartUp.h"
#include "version.h"

namespace commandline {

Request EarlyRequest(int argc, const char* const* argv) {
    // Index 0 is the program. The first match wins, so "--version --help" gives Version. Every
    // argument is compared, including a language code after -l, so "-l --help" still asks for
    // help.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) return Request::Help;
        if (std::strcmp(argv[i], "--version") == 0) return Request::Version;
    }
    return Request::Run;
}

QString UsageText() {
    // The translations folder is a macro placed between the two literals, so the text names that
    // folder.
    return QStringLiteral(
               "Usage: ravolent [--lang=CODE | -l CODE]\n"
               "The front panel of a Skanti TRP 8000 transceiver, on the serial port of its settings.\n"
               "\n"
               "  --lang=CODE, -l CODE  use the translation for CODE (2 to 5 letters or \"_\",\n"
               "                        as de or pt_BR) when one is installed, otherwise\n"
               "                        English; without it the language of the environment\n"
               "                        (LC_ALL, LC_MESSAGES, LANG) is followed the same way\n"
               "  --help                print this text and end\n"
               "  --version             print the version and end\n"
               "\n"
               "Only English is built in. A translation is looked for as ravolent_CODE.qm in\n") +
           QStringLiteral(RAVOLENT_LANGUAGES_DIR) +
           QStringLiteral("/.\nSettings and stored states live in ~/.Ravolent/.\n");
}

QString VersionLine() {
    // RAVOLENT_VERSION_STRING is joined to the neighbouring literals inside QStringLiteral, so it
    // has to expand to a string literal.
    return QStringLiteral("Ravolent ") + startup::ProgramVersionText() +
           QStringLiteral(" (package " RAVOLENT_VERSION_STRING ")\n");
}

QStringList UnknownOptions(const QStringList& arguments) {
    QStringList unknown;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        // A following argument is taken as the code whatever it looks like, so "-l -x" reports
        // nothing, while a trailing -l falls through and is reported.
        if ((a == QLatin1String("-l") || a == QLatin1String("--lang")) && i + 1 < arguments.size()) {
            ++i;  // its code
            continue;
        }
        // Words without a leading dash pass silently, and "--lang=" with any code, even an empty
        // one, counts as known.
        if (!a.startsWith(QLatin1Char('-')) || a == QLatin1String("--help") || a == QLatin1String("--version") ||
            a.startsWith(QLatin1String("--lang=")))
            continue;
        unknown << a;
    }
    return unknown;
}

QString UnknownOptionLine(const QString& option) {
    return QStringLiteral("ravolent: unknown option \"") + option + QStringLiteral("\" ignored (see --help)\n");
}

QString NoTranslationLine(const QString& code) {
    return QStringLiteral("ravolent: no translation for \"") + code +
           QStringLiteral("\" is installed; the texts stay English\n");
}

}  // namespace commandline
