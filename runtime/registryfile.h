// A read-only registry held in memory and loaded from a registry export file: the program's
// registry on systems other than Windows, and the registry that tests write.
//
// Part of the core library: standard library only. Text flows one way: parseRegistryFile()
// turns the file's bytes into keys and values, and the three operations of registry.h then read
// them with Windows' answers, refusing every right to change a key.
//
// The file format is that of a registry export: the first line "Windows Registry Editor Version
// 5.00" or "REGEDIT4"; [HKEY_LOCAL_MACHINE\...] sections; "name"="text" with \\ and \" escapes,
// @ for the default value; dword:00000a05; hex: and hex(N): byte lists, continued on the next
// line after a trailing backslash; lines starting with ';' are comments. A text value is stored
// with its terminating NUL, as Windows stores it. Names of keys and values compare without
// regard to the case of ASCII letters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "runtime/registry.h"

namespace corvane::registry {

struct Value {
    std::uint32_t type = kRegSz;
    std::string data;  // one byte per char

    friend bool operator==(const Value&, const Value&) = default;
};

class RegistryFile {
public:
    // Adds a key below HKEY_LOCAL_MACHINE, with every key above it; "" is the root itself.
    void addKey(std::string_view path);
    // Sets a value of a key that addKey() has added; "" names the default value.
    void setValue(std::string_view keyPath, std::string_view name, Value value);
    // The value, or null when the key or the value is not there.
    [[nodiscard]] const Value* find(std::string_view keyPath, std::string_view name) const;

    // The three operations with the Windows semantics of Functions. An open that asks for any
    // right beyond reading is refused with kAccessDenied.
    Status regOpenKeyEx(Key root, const char* subKey, std::uint32_t options, std::uint32_t access,
                        Key* result);
    Status regQueryValueEx(Key key, const char* valueName, const std::uint32_t* reserved,
                           std::uint32_t* type, unsigned char* data, std::uint32_t* byteCount);
    Status regCloseKey(Key key);

    // The operations bound to this registry, which must outlive every copy of them.
    Functions functions();

private:
    struct OpenKey {
        std::string path;  // folded
        std::uint32_t access;
    };
    [[nodiscard]] const OpenKey* openKey(Key key) const;

    // Folded key path to folded value name to value.
    std::map<std::string, std::map<std::string, Value>> m_keys{{"", {}}};
    std::map<Key, OpenKey> m_open;
    Key m_nextHandle = 0x10;
};

// Where a file stops making sense: its 1-based line and what is wrong there.
struct FileError {
    std::size_t line;
    std::string message;

    friend bool operator==(const FileError&, const FileError&) = default;
};

// Parses the text of a registry export file; any sequence of bytes is accepted as input.
std::variant<RegistryFile, FileError> parseRegistryFile(std::string_view text);

// Reads and parses a file. One that cannot be read or parsed raises RegistryError, whose text
// names the file and, for a parse error, the line.
RegistryFile loadRegistryFile(const std::filesystem::path& path);

// The registry that CORVANE_REGISTRY_FILE names: empty when the variable is unset or empty or the
// file does not exist; otherwise as loadRegistryFile().
RegistryFile loadRegistryFromEnvironment();

}  // namespace corvane::registry
