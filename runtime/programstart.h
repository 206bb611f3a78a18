// The program start of the forms run time: an outside program run by its full path.
#pragma once

#include <string_view>

namespace forms {

// Runs the file at the path itself as a new process, with no arguments, detached: neither waited
// for nor left behind when it ends. The path's bytes name the file as they are, whether or not
// they are UTF-8; the path is never handed to a shell or split into words, so a blank or a ';' is
// part of it. An empty or relative path, one that holds a NUL, or a file that
// cannot be run, raises forms::Error.
void startProgram(std::string_view path);

}  // namespace forms
