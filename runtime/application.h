// The application object: the program's title and version, and the look every window shares.
#pragma once

#include <QString>

#include <string_view>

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

// Writes one line to standard error after the program's file name, as command-line tools report
// what went wrong: for what the user of a window is not told in words of its own.
void writeDiagnostic(std::string_view text);

}  // namespace forms
