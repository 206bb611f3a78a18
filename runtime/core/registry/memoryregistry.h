// A read-only registry held in memory: the program's registry on systems other than Windows, and
// the registry that tests read. registryexport.h fills one from the text of a registry export.
//
// Part of the core library: standard library only. Every key's path, every value's name and
// every value's bytes lie in one text; keys and values are two sorted tables of places in it. So
// memory grows with the bytes stored plus a few words for each key and value, and a key deep
// below the root costs no more than its path's length. A key exists when it is stored or lies
// above one that is, as Windows makes the keys on the way to a key it stores. The three
// operations of registry.h read it with Windows' answers and refuse every right to change a key.
// Names of keys and values compare without regard to the case of ASCII letters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/registry/registry.h"

namespace corvane::registry {

class MemoryRegistry {
    // A stretch of the registry's text.
    struct Span {
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
    };
    struct KeyEntry {
        Span path;
        // Where the key's values start in the table of values; they end where the next key's
        // start.
        std::uint32_t firstValue = 0;
    };
    struct ValueEntry {
        std::uint32_t type = 0;
        Span name;
        Span data;
    };

public:
    // Takes keys and values in the order a registry export names them, then sorts them once.
    class Builder {
    public:
        // What addKey hands back, for the values of that key.
        using KeyId = std::uint32_t;

        // A key at a path below HKEY_LOCAL_MACHINE: names joined by single backslashes, none of
        // them empty, or "" for the root itself. A key added twice is one key.
        KeyId addKey(std::string_view path);
        // Sets a value of a key; "" names the default value. A value set again replaces the
        // value set before.
        void setValue(KeyId key, std::string_view name, std::uint32_t type, std::string_view data);

        [[nodiscard]] MemoryRegistry build() &&;

    private:
        struct AddedValue {
            KeyId key = 0;
            // Its place among the values set: of the values of one name in one key, the one set
            // last is kept.
            std::uint32_t order = 0;
            ValueEntry value;
        };

        Span append(std::string_view text, bool folded);

        std::string m_text;
        std::vector<Span> m_keys;          // in the order added, a key as often as it was added
        std::vector<AddedValue> m_values;  // in the order set
    };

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
        std::string path;  // folded; "" for the root
        std::uint32_t access;
    };

    [[nodiscard]] std::string_view text(Span span) const;
    [[nodiscard]] const OpenKey* openKey(Key key) const;
    // The first stored key whose folded path sorts at or after this one, or null.
    [[nodiscard]] const KeyEntry* keyAtOrAfter(std::string_view path) const;
    // The stored key at a folded path, or nothing when that path is not stored itself.
    [[nodiscard]] const KeyEntry* storedKey(std::string_view path) const;
    [[nodiscard]] bool exists(std::string_view path) const;
    [[nodiscard]] const ValueEntry* findValue(std::string_view path, std::string_view name) const;

    // Key paths and value names folded, values' bytes as they are.
    std::string m_text;
    // Sorted by path, each path once; a last entry past the last key, with no path, marks where
    // that key's values end.
    std::vector<KeyEntry> m_keys;
    // Each key's values, sorted by name, each name once, the keys in the order of m_keys.
    std::vector<ValueEntry> m_values;
    std::map<Key, OpenKey> m_open;
    Key m_nextHandle = 0x10;
};

// Windows' answer to a query for data of `size` bytes, given the caller's buffer (null when only
// the size is asked) and, in *byteCount, the buffer's size: kSuccess when only the size is asked
// or the data fit, and the caller is then to copy them; kMoreData when they do not fit. The data's
// size comes back in *byteCount, or the largest count there is when it does not fit in 32 bits:
// such data fit no buffer, and a caller that asks only their size is told kMoreData as well.
Status dataSizeAnswer(std::size_t size, const unsigned char* buffer, std::uint32_t* byteCount);

}  // namespace corvane::registry
