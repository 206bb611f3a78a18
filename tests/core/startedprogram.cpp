// The program that the program start's tests start. It writes what it was started with into a
// file beside itself, named after it with ".started" added: the start-up flags and window style,
// then its command line. It then waits for a file named after it with ".go" added, so that a
// start that waited for it would be seen, and adds "released" once that file is there, or
// "not released" after 20 seconds.
#include "runtime/core/win32api.h"

#include <fstream>
#include <string>

int main() {
    std::string self(MAX_PATH, '\0');
    self.resize(GetModuleFileNameA(nullptr, self.data(), MAX_PATH));

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    {
        std::ofstream report(self + ".started", std::ios::binary);
        report << startup.dwFlags << ' ' << startup.wShowWindow << '\n'
               << GetCommandLineA() << '\n';
    }

    const std::string go = self + ".go";
    bool released = false;
    for (int waited = 0; waited < 400 && !released; ++waited) {
        released = GetFileAttributesA(go.c_str()) != INVALID_FILE_ATTRIBUTES;
        if (!released) {
            Sleep(50);
        }
    }
    std::ofstream(self + ".started", std::ios::binary | std::ios::app)
        << (released ? "released" : "not released") << '\n';
    return 0;
}
