/*
 * Keeps the registry as a tree of nodes in a deque indexed by KeyId, node 0 being
 * HKEY_LOCAL_MACHINE, each holding subkeys and values in maps keyed by names folded to lower-case
 * ASCII. addKey and setValue build the tree, and find and keyBelow walk it one backslash-separated
 * name at a time. The three Windows-style operations share the map of open handles: regOpenKeyEx
 * records a node and the requested rights under a new handle, regQueryValueEx reads through it,
 * and regCloseKey drops it. dataSizeAnswer gives the size answer of a query.
 */
#include "runtime/core/registryfile.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace corvane::registry {
namespace {

// Rights that only read; also the two flags that pick a 32- or 64-bit view, which grant nothing.
constexpr std::uint32_t kReadOnlyAccess = kKeyRead | 0x0100U | 0x0200U;
// The one right that regQueryValueEx requires among those a handle was opened with.
constexpr std::uint32_t kKeyQueryValue = 0x0001U;

// Lowers only ASCII A to Z, so "SOFTWARE" and "Software" fold alike, while every other byte,
// including those of non-ASCII letters, stays as it is.
std::string fold(std::string_view text) {
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return folded;
}

}  // namespace

RegistryFile::KeyId RegistryFile::addKey(KeyId parent, std::string_view name) {
    // Taken before the map is touched: a new child gets the index that emplace_back then fills,
    // while an existing name returns its old id and adds no node.
    const KeyId next = m_nodes.size();
    const auto [child, added] = m_nodes.at(parent).subkeys.try_emplace(fold(name), next);
    if (added) {
        m_nodes.emplace_back();
    }
    return child->second;
}

void RegistryFile::setValue(KeyId key, std::string_view name, Value value) {
    // A name that folds to one already stored replaces that value: "Path" and then "PATH" leave
    // one value, the latter.
    m_nodes.at(key).values.insert_or_assign(fold(name), std::move(value));
}

std::optional<RegistryFile::KeyId> RegistryFile::keyBelow(KeyId from, std::string_view path) const {
    if (path.empty()) {
        return from;
    }
    KeyId key = from;
    for (;;) {
        // For "Software\Corvane" the first pass finds "Software" below from, the second finds
        // "Corvane" below that, and npos ends the walk.
        const std::size_t end = path.find('\\');
        const std::string_view name = path.substr(0, end);
        // No key has an empty name: a leading, trailing or doubled backslash names none.
        if (name.empty()) {
            return std::nullopt;
        }
        const auto& subkeys = m_nodes[key].subkeys;
        const auto child = subkeys.find(fold(name));
        if (child == subkeys.end()) {
            return std::nullopt;
        }
        key = child->second;
        if (end == std::string_view::npos) {
            return key;
        }
        path.remove_prefix(end + 1);
    }
}

const Value* RegistryFile::find(std::string_view keyPath, std::string_view name) const {
    const std::optional<KeyId> key = keyBelow(kRootKey, keyPath);
    if (!key.has_value()) {
        return nullptr;
    }
    const auto& values = m_nodes[*key].values;
    const auto value = values.find(fold(name));
    return value == values.end() ? nullptr : &value->second;
}

const RegistryFile::OpenKey* RegistryFile::openKey(Key key) const {
    // HKEY_LOCAL_MACHINE is open without a call and never enters m_open, so closing it removes
    // nothing.
    static const OpenKey root{kRootKey, kReadOnlyAccess};
    if (key == kHKeyLocalMachine) {
        return &root;
    }
    const auto open = m_open.find(key);
    return open == m_open.end() ? nullptr : &open->second;
}

Status RegistryFile::regOpenKeyEx(Key root, const char* subKey, std::uint32_t /*options*/,
                                  std::uint32_t access, Key* result) {
    if (result == nullptr) {
        return kInvalidParameter;
    }
    const OpenKey* parent = openKey(root);
    if (parent == nullptr) {
        return kInvalidHandle;
    }
    const std::optional<KeyId> node =
        keyBelow(parent->node, subKey == nullptr ? std::string_view{} : subKey);
    if (!node.has_value()) {
        return kFileNotFound;
    }
    // Checked after the lookup, so a missing key answers kFileNotFound even to a request to write;
    // the rights are stored, and a handle opened without kKeyQueryValue is refused at query time.
    if ((access & ~kReadOnlyAccess) != 0) {
        return kAccessDenied;
    }
    const Key handle = m_nextHandle;
    m_nextHandle += 4;
    m_open.emplace(handle, OpenKey{*node, access});
    *result = handle;
    return kSuccess;
}

Status RegistryFile::regQueryValueEx(Key key, const char* valueName, const std::uint32_t* reserved,
                                     std::uint32_t* type, unsigned char* data,
                                     std::uint32_t* byteCount) {
    if (reserved != nullptr || (data != nullptr && byteCount == nullptr)) {
        return kInvalidParameter;
    }
    const OpenKey* open = openKey(key);
    if (open == nullptr) {
        return kInvalidHandle;
    }
    if ((open->access & kKeyQueryValue) == 0) {
        return kAccessDenied;
    }
    const auto& values = m_nodes[open->node].values;
    const auto value = values.find(fold(valueName == nullptr ? std::string_view{} : valueName));
    if (value == values.end()) {
        return kFileNotFound;
    }
    if (type != nullptr) {
        *type = value->second.type;
    }
    if (byteCount == nullptr) {
        return kSuccess;
    }
    const std::string& bytes = value->second.data;
    // With a 10-byte value and a *byteCount of 4 this gives kMoreData and 10, and nothing is
    // copied; with data null it only reports the size.
    const Status status = dataSizeAnswer(bytes.size(), data, byteCount);
    if (status == kSuccess && data != nullptr) {
        std::copy(bytes.begin(), bytes.end(), data);
    }
    return status;
}

Status RegistryFile::regCloseKey(Key key) {
    if (key == kHKeyLocalMachine) {
        return kSuccess;
    }
    return m_open.erase(key) == 1 ? kSuccess : kInvalidHandle;
}

Functions RegistryFile::functions() {
    return {
        [this](Key root, const char* subKey, std::uint32_t options, std::uint32_t access,
               Key* result) { return regOpenKeyEx(root, subKey, options, access, result); },
        [this](Key key, const char* valueName, std::uint32_t* reserved, std::uint32_t* type,
               unsigned char* data, std::uint32_t* byteCount) {
            return regQueryValueEx(key, valueName, reserved, type, data, byteCount);
        },
        [this](Key key) { return regCloseKey(key); },
    };
}

Status dataSizeAnswer(std::size_t size, const unsigned char* buffer, std::uint32_t* byteCount) {
    constexpr std::uint32_t kLargestCount = std::numeric_limits<std::uint32_t>::max();
    // Compared before any narrowing: cut to 32 bits, 4 GiB and ten bytes would pass for ten.
    const bool countable = size <= kLargestCount;
    const bool fits = countable && (buffer == nullptr || size <= *byteCount);
    *byteCount = countable ? static_cast<std::uint32_t>(size) : kLargestCount;
    return fits ? kSuccess : kMoreData;
}

}  // namespace corvane::registry
