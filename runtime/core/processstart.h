// Starting a program on Windows, as the forms run time's program start (programstart.h) does
// there.
//
// Part of the core library, built for Windows only: the standard library and the Windows API.
#pragma once

#ifdef _WIN32

#include <cstdint>
#include <string>

namespace corvane {

// Starts the program file at an absolute path in a process of its own, in a normal window that
// takes the focus, and returns at once: the process is not waited for and no handle to it is
// kept. CreateProcessA gets the path as the name of the program file, so the path is never split
// at a blank into a program and its arguments; the program's command line is the path in quotes,
// its own name. Returns 0 when the program started, otherwise the system's error code.
std::uint32_t startProcess(const std::string& path);

}  // namespace corvane

#endif
