// Registry export files: the text that a registry editor writes, parsed into the read-only
// registry of registryfile.h, and the file that CORVANE_REGISTRY_FILE names, read and parsed.
//
// Part of the core library: standard library only. Bytes flow one way: loadRegistryFile() reads
// a regular file of at most kMaxRegistryFileSize bytes, and parseRegistryFile() turns its text
// into keys and values, line by line.
//
// The format: the first line "Windows Registry Editor Version 5.00" or "REGEDIT4";
// [HKEY_LOCAL_MACHINE\...] sections; "name"="text" with \\ and \" escapes, @ for the default
// value; dword:00000a05; hex: and hex(N): byte lists, continued on the next line after a trailing
// backslash; lines starting with ';' are comments. A text value is stored with its terminating
// NUL, as Windows stores it. What Windows would not store is refused: a key's name of more than
// 255 characters, a key more than 512 levels below the root, a value's name of more than 16,383
// characters.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "runtime/core/registryfile.h"

namespace corvane::registry {

// The largest file that loads: thousands of times an export that holds the few values the program
// reads. A file of keys one letter long makes nearly a hundred bytes of keys in memory of each of
// its bytes, so a file of this size parses into a few hundred megabytes at most, in about a
// second.
inline constexpr std::size_t kMaxRegistryFileSize = std::size_t{4} * 1024 * 1024;

// Where a file stops making sense: its 1-based line and what is wrong there.
struct FileError {
    std::size_t line;
    std::string message;

    friend bool operator==(const FileError&, const FileError&) = default;
};

// Parses the text of a registry export file; any sequence of bytes is accepted as input. Time
// and memory grow in step with the text's length.
std::variant<RegistryFile, FileError> parseRegistryFile(std::string_view text);

// Reads and parses a file. It is opened without waiting, so that a pipe or a device named in its
// place is refused at once, as is anything but a regular file and a file larger than
// kMaxRegistryFileSize. A file that cannot be read or parsed raises RegistryError, whose text
// names the file and, for a parse error, the line.
RegistryFile loadRegistryFile(const std::filesystem::path& path);

// The registry that CORVANE_REGISTRY_FILE names: empty when the variable is unset or empty or the
// file does not exist; otherwise as loadRegistryFile().
RegistryFile loadRegistryFromEnvironment();

}  // namespace corvane::registry
