#include "Catalogue.h"

#include <QCoreApplication>
#include <QTranslator>

bool InstallEnglishCatalogue(QCoreApplication& app) {
    auto* english = new QTranslator(&app);
    if (!english->load(QStringLiteral(":/i18n/ravolent_en.qm"))) {
        delete english;
        return false;
    }
    return QCoreApplication::installTranslator(english);
}
