// The registry file: a registry export that the user names, read from disk and parsed into a
// registry held in memory. A file that cannot be used raises an error that names the file and
// says why, with the line where there is one.
//
// Part of the core library: standard library only. The read is cappedfile.h's, the parse
// registryexport.h's.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "runtime/core/registry/memoryregistry.h"
#include "runtime/core/registry/registry.h"

namespace corvane::registry {

// The largest file that loads: thousands of times an export that holds the few values the program
// reads, and small enough that any file up to it loads in a fraction of a second into a few
// megabytes.
inline constexpr std::size_t kMaxRegistryFileSize = std::size_t{4} * 1024 * 1024;

// A registry file that cannot be used. Its text is the file as it was named, then the line where
// there is one, then the reason, as in "msinfo.reg: line 3: a text has no closing quote". It is
// one line of printable text: a control character in the file's name is written escaped, as \n
// or \x1b, so that the text can go to a terminal as it stands.
class RegistryFileError : public RegistryError {
public:
    // line 0 names no line.
    RegistryFileError(const std::string& file, std::size_t line, const std::string& reason);
};

// The registry that a regular file of at most kMaxRegistryFileSize bytes holds, or
// RegistryFileError: for a file that does not exist, is no regular file, is larger, cannot be
// read or does not parse.
MemoryRegistry loadRegistryFile(const std::filesystem::path& path);

// The same load; a file that cannot be used also goes to `report`, when set, with the text of its
// error, before the error is raised.
MemoryRegistry loadRegistryFile(const std::filesystem::path& path, const Report& report);

}  // namespace corvane::registry
