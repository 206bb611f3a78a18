#include <QApplication>

#include <thread>

#include "app/form1.h"
#include "runtime/application.h"

#ifdef CORVANE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace {

// Before the main window can take its stored size, Qt measures the menu bar's text, and the
// first font lookup makes fontconfig load the system's font configuration: it parses its XML
// files and reads its caches, the largest single piece of work before the window maps. That
// needs no display, so it runs on a thread of its own while the application object connects to
// the display, rather than after it. Qt then finds the configuration loaded and uses it as is:
// the fonts are the same.
std::thread loadFontConfiguration() {
#ifdef CORVANE_FONTCONFIG
    return std::thread([] { FcInit(); });
#else
    return {};
#endif
}

}  // namespace

int main(int argc, char* argv[]) {
    std::thread fontConfiguration = loadFontConfiguration();
    QApplication app(argc, argv);
    forms::setUpApplication();
    // Joined before the first font lookup, so that Qt does not load the configuration a second
    // time beside it.
    if (fontConfiguration.joinable()) {
        fontConfiguration.join();
    }

    Form1 mainWindow;
    mainWindow.show();
    return QApplication::exec();
}
