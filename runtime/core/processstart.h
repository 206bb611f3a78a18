// Starting a program by its path's bytes, as the forms run time's program start (programstart.h)
// does.
//
// Part of the core library: the standard library, and on Windows the Windows API, elsewhere
// POSIX's posix_spawn() and waitpid().
#pragma once

#include <cstdint>
#include <string>

namespace corvane {

// Starts the program file at an absolute path in a process of its own and returns at once: the
// process is not waited for, and nothing of it is kept or left behind when it ends. The path's
// bytes, as they are, name the file; the path is never split at a blank into a program and its
// arguments, handed to a shell or searched for along PATH. The program gets this program's
// environment.
//
// On Windows CreateProcessA gets the path as the name of the program file; the program's command
// line is the path in quotes, its own name, and it runs in a normal window that takes the focus.
// Elsewhere the program's only argument is the path, its own name; it runs in a session of its
// own where posix_spawn() can make one (glibc's can), so that the terminal's Ctrl-C does not
// reach it, and of this program's open files it holds standard input, output and error only.
//
// Returns 0 when the program started, otherwise the system's error code: GetLastError()'s on
// Windows, elsewhere an errno value.
std::uint32_t startProcess(const std::string& path);

}  // namespace corvane
