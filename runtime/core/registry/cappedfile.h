// A file that a user names, read whole, but only a regular file and only up to a size: a pipe, a
// device or a huge file named in its place is refused at once rather than waited on or read
// without end.
//
// Part of the core library: standard library only, and on POSIX systems the system's open(),
// fstat() and read(), which check and read the one file that was opened.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <variant>

namespace corvane {

// Why a file was not read.
enum class FileProblem {
    Missing,
    NotRegular,  // a folder, a pipe, a device, ...
    TooLarge,
    Unreadable,
};

// The bytes of a regular file of at most maxSize bytes. No more than maxSize + 1 bytes are read,
// however long the file is or grows while it is read.
std::variant<std::string, FileProblem> readCappedFile(const std::filesystem::path& path,
                                                      std::size_t maxSize);

}  // namespace corvane
