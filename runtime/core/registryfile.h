// A read-only registry held in memory: the program's registry on systems other than Windows, and
// the registry that tests write. registryexport.h fills one from a registry export file.
//
// Part of the core library: standard library only. Keys form a tree below HKEY_LOCAL_MACHINE,
// each key holding its subkeys by name and its values by name, so memory grows with the names
// stored and not with the depth of a key. The three operations of registry.h read the tree with
// Windows' answers and refuse every right to change a key. Names of keys and values compare
// without regard to the case of ASCII letters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/registry.h"

namespace corvane::registry {

struct Value {
    std::uint32_t type = kRegSz;
    std::string data;  // one byte per char

    friend bool operator==(const Value&, const Value&) = default;
};

class RegistryFile {
public:
    // A key of this registry, valid for as long as the registry lives.
    using KeyId = std::size_t;
    static constexpr KeyId kRootKey = 0;  // HKEY_LOCAL_MACHINE itself

    // The key of that name right below a key, added when it is not there yet. The name is one
    // part of a path, without backslashes.
    KeyId addKey(KeyId parent, std::string_view name);
    // Sets a value of a key; "" names the default value.
    void setValue(KeyId key, std::string_view name, Value value);
    // The value at a path below HKEY_LOCAL_MACHINE ("" for the root itself), or null when the
    // key or the value is not there.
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
    struct Node {
        std::map<std::string, KeyId> subkeys;  // by folded name
        std::map<std::string, Value> values;   // by folded name
    };
    struct OpenKey {
        KeyId node;
        std::uint32_t access;
    };
    [[nodiscard]] const OpenKey* openKey(Key key) const;
    // The key at a path below another, or nothing when a name on the way is not there or empty.
    [[nodiscard]] std::optional<KeyId> keyBelow(KeyId from, std::string_view path) const;

    // Indexed by KeyId. Nothing is removed, and a deque leaves its nodes in place as it grows.
    std::deque<Node> m_nodes = std::deque<Node>(1);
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
