#include "Catalogue.h"

#include <QCoreApplication>
#include <QTranslator>

// The catalogue lives in a static library: without this reference the linker drops
// the resource and the catalogue is missing at run time.
static void initCatalogueResource() {
    Q_INIT_RESOURCE(catalogue);
}

bool InstallEnglishCatalogue(QCoreApplication& app) {
    initCatalogueResource();
    auto* english = new QTranslator(&app);
    if (!english->load(QStringLiteral(":/i18n/ravolent_en.qm"))) {
        delete english;
        return false;
    }
    return QCoreApplication::installTranslator(english);
}
