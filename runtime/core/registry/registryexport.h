// Registry exports: the text that a registry editor writes, parsed into a registry held in
// memory. Text in, keys and values out; reading the text from a file is registryfile.h's job.
//
// Part of the core library: standard library only.
//
// The text is 8-bit (UTF-8, with or without its byte-order mark) or UTF-16LE with its byte-order
// mark, as Windows' registry editor writes it. The first line is "Windows Registry Editor Version
// 5.00" or "REGEDIT4"; then come [HKEY_LOCAL_MACHINE\...] sections; "name"="text" with \\, \",
// \n and \r escapes, @ for the default value; dword:00000a05; hex: and hex(N): byte lists,
// continued on the next line after a trailing backslash; lines starting with ';' are comments. A
// text value is stored with its terminating NUL, as Windows stores it. Under the 5.00 header a
// text written as bytes (hex(1), hex(2), hex(7)) is UTF-16LE, and is stored as UTF-8, this
// system's 8-bit text, as Windows' 8-bit query hands it over, bytes that are not UTF-16 included;
// under REGEDIT4 such bytes are 8-bit already. Sections under the other roots (HKEY_CURRENT_USER,
// HKEY_CLASSES_ROOT, HKEY_USERS, HKEY_CURRENT_CONFIG and their short forms) are left out line by
// line, deletions among them, and nothing in them is checked beyond where each value ends. What
// Windows would not store, or an export never holds, is refused: a key's name of more than 255
// UTF-16 code units, a key more than 512 levels below its root, a value's name of more than
// 16,383 code units, a key or value to delete.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "runtime/core/registry/memoryregistry.h"

namespace corvane::registry {

// Where an export stops making sense: its 1-based line and what is wrong there.
struct ExportError {
    std::size_t line;
    std::string message;

    friend bool operator==(const ExportError&, const ExportError&) = default;
};

// Parses the bytes of a registry export; any bytes are accepted as input. Time and memory grow
// in step with their number.
std::variant<MemoryRegistry, ExportError> parseRegistryExport(std::string_view bytes);

}  // namespace corvane::registry
