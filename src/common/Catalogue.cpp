#include "Catalogue.h"

#include <QCoreApplication>
#include <QTranslator>

// The catalogue is compiled into a static library: registering it by name makes the
// linker keep it.
static void registerCatalogueResource() {
    Q_INIT_RESOURCE(catalogue);
}

bool InstallEnglishCatalogue(QCoreApplication& app) {
    registerCatalogueResource();
    auto* english = new QTranslator(&app);
    if (!english->load(QStringLiteral(":/i18n/ravolent_en.qm"))) {
        delete english;
        return false;
    }
    return QCoreApplication::installTranslator(english);
}
