// The application object: the program's title and version, and the look every window shares.
#pragma once

#include <QString>

namespace forms {

struct VersionNumbers {
    int major;
    int minor;
    int revision;
};

// Sets the title, version, icon, style and font on the running application. The program and the GUI
// tests both call it, so that tests see the windows as users do.
void setUpApplication();

QString applicationTitle();
VersionNumbers applicationVersion();

}  // namespace forms
