/*
 * Picks the manual's file in two steps. First it finds a language code, from the locale variables
 * or from the command line. Then it checks a path under the documents folder and falls back to the
 * English manual when that path is not usable. Current reads the three variables that
 * ManualLanguage then consults in order.
 */
#include "ManualLanguage.h"

#include <QFileInfo>
#include <QRegularExpression>

LanguageEnvironment LanguageEnvironment::Current() {
    return {qEnvironmentVariable("LC_ALL"), qEnvironmentVariable("LC_MESSAGES"),
            qEnvironmentVariable("LANG")};
}

QString ManualLanguage(const QStringList& arguments, const LanguageEnvironment& environment) {
    QString code;
    // A variable that is set but empty counts as unset, so the next one is tried; a value such as
    // "de_DE.UTF-8" gives "de".
    for (const QString* value : {&environment.lcAll, &environment.lcMessages, &environment.lang}) {
        if (value->isEmpty()) continue;
        code = value->left(2);
        break;
    }
    // For example, "--lang=fr" gives "fr"; a bare "--lang" is only 6 characters long, so it gives
    // an empty code.
    if (arguments.size() == 1 && arguments.at(0).contains(QLatin1String("--lang")))
        code = arguments.at(0).mid(7, 2);
    // "--lang" contains "-l" as well.
    if (arguments.size() == 2 && arguments.at(0).contains(QLatin1String("-l"))) code = arguments.at(1);
    return code;
}

bool UsableManualLanguage(const QString& code) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_@-]{1,16}$"));
    return pattern.match(code).hasMatch();
}

QString ManualPath(const QString& docDir, const QString& code) {
    if (UsableManualLanguage(code)) {
        const QString path = docDir + QStringLiteral("Manual-") + code + QStringLiteral(".txt");
        if (QFileInfo(path).isFile()) return path;
    }
    return docDir + QStringLiteral("Manual-en.txt");
}
