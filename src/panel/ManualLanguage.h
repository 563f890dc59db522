#pragma once
// Which manual the manual window shows: "Manual-<lang>.txt" of the documents folder in
// the language of the environment or of the command line, or the English manual when
// there is none for that language.

#include <QString>
#include <QStringList>

// The language variables of the environment, in the order they are consulted.
struct LanguageEnvironment {
    QString lcAll;       // LC_ALL
    QString lcMessages;  // LC_MESSAGES
    QString lang;        // LANG
    // The variables of this process.
    static LanguageEnvironment Current();
};

// The manual's language code, in this order:
//  1. the first two characters of the first non-empty of LC_ALL, LC_MESSAGES, LANG;
//  2. with exactly one argument, containing "--lang": its 8th and 9th characters (the
//     code of "--lang=xx");
//  3. with exactly two arguments, the first containing "-l" ("-l" or "--lang"): the
//     whole second argument.
// arguments: the command line without the program's name. Empty when none applies.
QString ManualLanguage(const QStringList& arguments, const LanguageEnvironment& environment);

// Whether a code may become part of a file name: 1 to 16 letters, digits, "_", "-" or
// "@" (no "/" or "." can lead out of the documents folder).
bool UsableManualLanguage(const QString& code);

// docDir + "Manual-" + code + ".txt" when the code is usable and that file exists,
// otherwise docDir + "Manual-en.txt". docDir ends with "/".
QString ManualPath(const QString& docDir, const QString& code);
