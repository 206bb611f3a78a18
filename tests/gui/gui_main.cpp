#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

#include "runtime/application.h"

int main(int argc, char* argv[]) {
    // The tests drive real widgets without a screen; a developer's display must not leak in.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Nor may a developer's registry file: the program's own registry is empty in the tests.
    qunsetenv("CORVANE_REGISTRY_FILE");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    forms::setUpApplication();
    // Number texts are pinned to the point; tests that need a comma locale set it themselves.
    QLocale::setDefault(QLocale::c());
    return RUN_ALL_TESTS();
}
