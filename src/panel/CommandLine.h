#pragma once
// The command line as the program reads it: --help and --version, answered before the
// window system is touched, and the options it does not know, which are reported and
// otherwise ignored. The language options are read by the start-up (StartUp.h,
// ManualLanguage.h).

#include <QString>
#include <QStringList>

namespace commandline {

enum class Request { Run, Help, Version };

// The first of --help and --version among argv[1..argc-1]; Run when neither is given.
Request EarlyRequest(int argc, const char* const* argv);

// The usage text printed by --help, ending with a line feed.
QString UsageText();
// The line printed by --version, with a line feed: the program's name, the version text
// of its caption and the package's version, as "Ravolent v0.10 build 0 (package 0.1.0.0)".
QString VersionLine();

// The arguments (the first is the program) that begin with "-" and are no option of the
// program: not --help or --version, not --lang=CODE, nor -l or --lang with the argument
// after them (which is their code, whatever it is; a last -l or --lang has none and is
// unknown). In the order given.
QStringList UnknownOptions(const QStringList& arguments);
// The line reported for an unknown option, with a line feed.
QString UnknownOptionLine(const QString& option);
// The line reported for a language code of the command line with no translation
// installed, with a line feed.
QString NoTranslationLine(const QString& code);

}  // namespace commandline
