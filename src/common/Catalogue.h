#pragma once
// The program's text catalogues. The English one is built in and always loaded, so
// every qtTrId identifier resolves to its English text; another language's catalogue
// is loaded on top of it when one exists.

#include <QString>

class QCoreApplication;

// Installs the built-in English catalogue. Returns false when it could not be loaded.
bool InstallEnglishCatalogue(QCoreApplication& app);
