// Test entry point: one QApplication for the whole test program (offscreen platform),
// with the English catalogue loaded as the program loads it.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "Catalogue.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("RAVOLENT_SOURCE_DIR", RAVOLENT_TEST_SOURCE_DIR, 0);
    setenv("RAVOLENT_BINARY_DIR", RAVOLENT_TEST_BINARY_DIR, 0);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    if (!InstallEnglishCatalogue(app)) {
        fprintf(stderr, "the English catalogue could not be loaded\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
