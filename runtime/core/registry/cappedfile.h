// A file that a user names, read whole, but only a regular file and only up to a size: a pipe, a
// device or a huge file named in its place is refused at once rather than waited on or read
// without end.
//
// Part of the core library: standard library only, and on POSIX systems the system's open(),
// fstat() and read(), which check and read the one file that was opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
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
// however long the file is or grows while it is read, and the bytes come back in room for one
// more than the file's size when it was opened.
std::variant<std::string, FileProblem> readCappedFile(const std::filesystem::path& path,
                                                      std::size_t maxSize);

// Puts up to `count` bytes at `into` and answers how many, 0 at the end.
using ReadSome = std::function<std::size_t(char* into, std::size_t count)>;

// The read behind readCappedFile, on any stream: all its bytes, or TooLarge once more than
// maxSize have come, whatever size was `expected`.
std::variant<std::string, FileProblem> readCappedStream(std::size_t maxSize,
                                                        std::uintmax_t expected,
                                                        const ReadSome& readSome);

}  // namespace corvane
