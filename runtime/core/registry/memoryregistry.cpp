#include "runtime/core/registry/memoryregistry.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <utility>

#include "runtime/core/registry/asciicase.h"

namespace corvane::registry {
namespace {

// Rights that only read; also the two flags that pick a 32- or 64-bit view, which grant nothing.
constexpr std::uint32_t kReadOnlyAccess = kKeyRead | 0x0100U | 0x0200U;
constexpr std::uint32_t kKeyQueryValue = 0x0001U;

// A path below an open key, folded, or nothing when a name in it is empty: no key has an empty
// name, so a leading, trailing or doubled backslash names none.
std::optional<std::string> pathBelow(std::string_view parent, std::string_view subKey) {
    if (subKey.empty()) {
        return std::string(parent);
    }
    if (subKey.front() == '\\' || subKey.back() == '\\' ||
        subKey.find("\\\\") != std::string_view::npos) {
        return std::nullopt;
    }
    std::string path(parent);
    if (!path.empty()) {
        path.push_back('\\');
    }
    return path + foldAsciiCase(subKey);
}

}  // namespace

MemoryRegistry::Span MemoryRegistry::Builder::append(std::string_view text, bool folded) {
    // Places are 32-bit, as Windows' byte counts are; an export file never comes near.
    if (text.size() > std::numeric_limits<std::uint32_t>::max() - m_text.size()) {
        throw std::length_error("a registry in memory holds less than 4 GiB");
    }
    const Span span{static_cast<std::uint32_t>(m_text.size()),
                    static_cast<std::uint32_t>(text.size())};
    if (folded) {
        std::transform(text.begin(), text.end(), std::back_inserter(m_text),
                       [](char c) { return foldAsciiCase(c); });
    } else {
        m_text.append(text);
    }
    return span;
}

MemoryRegistry::Builder::KeyId MemoryRegistry::Builder::addKey(std::string_view path) {
    m_keys.push_back(append(path, true));
    return static_cast<KeyId>(m_keys.size() - 1);
}

void MemoryRegistry::Builder::setValue(KeyId key, std::string_view name, std::uint32_t type,
                                       std::string_view data) {
    if (m_values.size() == std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("a registry in memory holds less than 4 Gi values");
    }
    const auto order = static_cast<std::uint32_t>(m_values.size());
    const Span nameSpan = append(name, true);
    m_values.push_back({key, order, {type, nameSpan, append(data, false)}});
}

// Sorted in place rather than by a stable sort, which would take room for a copy of the table;
// each value carries its place in the order set, which settles ties between values of one name.
MemoryRegistry MemoryRegistry::Builder::build() && {
    MemoryRegistry registry;
    registry.m_text = std::move(m_text);
    registry.m_text.shrink_to_fit();
    const auto text = [&](Span span) { return registry.text(span); };

    // Keys by path; a path added more than once becomes one key, which every addition maps to.
    std::vector<KeyId> byPath(m_keys.size());
    std::iota(byPath.begin(), byPath.end(), KeyId{0});
    std::sort(byPath.begin(), byPath.end(),
              [&](KeyId a, KeyId b) { return text(m_keys[a]) < text(m_keys[b]); });
    std::vector<KeyId> keyOf(m_keys.size());
    for (const KeyId added : byPath) {
        if (registry.m_keys.empty() || text(registry.m_keys.back().path) != text(m_keys[added])) {
            registry.m_keys.push_back({m_keys[added], 0});
        }
        keyOf[added] = static_cast<KeyId>(registry.m_keys.size() - 1);
    }
    registry.m_keys.push_back({});
    registry.m_keys.shrink_to_fit();
    m_keys = {};
    byPath = {};

    // Values by key and name, and of a name set more than once in a key the last set.
    for (AddedValue& added : m_values) {
        added.key = keyOf.at(added.key);
    }
    keyOf = {};
    std::sort(m_values.begin(), m_values.end(), [&](const AddedValue& a, const AddedValue& b) {
        if (a.key != b.key) {
            return a.key < b.key;
        }
        const int names = text(a.value.name).compare(text(b.value.name));
        return names != 0 ? names < 0 : a.order < b.order;
    });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        const bool replaced = i + 1 < m_values.size() && m_values[i].key == m_values[i + 1].key &&
                              text(m_values[i].value.name) == text(m_values[i + 1].value.name);
        if (!replaced) {
            m_values[kept++] = m_values[i];
        }
    }
    m_values.resize(kept);
    // Each key's count of values goes into the entry after it, and their running sum then says
    // where each key's values start.
    registry.m_values.reserve(kept);
    for (const AddedValue& added : m_values) {
        registry.m_values.push_back(added.value);
        ++registry.m_keys[added.key + 1].firstValue;
    }
    for (std::size_t key = 1; key < registry.m_keys.size(); ++key) {
        registry.m_keys[key].firstValue += registry.m_keys[key - 1].firstValue;
    }
    m_values = {};
    return registry;
}

std::string_view MemoryRegistry::text(Span span) const {
    return std::string_view(m_text).substr(span.offset, span.size);
}

const MemoryRegistry::KeyEntry* MemoryRegistry::keyAtOrAfter(std::string_view path) const {
    // The last entry marks where the values end and holds no key.
    const auto keysEnd = m_keys.empty() ? m_keys.end() : m_keys.end() - 1;
    const auto key = std::lower_bound(
        m_keys.begin(), keysEnd, path,
        [&](const KeyEntry& entry, std::string_view p) { return text(entry.path) < p; });
    return key == keysEnd ? nullptr : &*key;
}

const MemoryRegistry::KeyEntry* MemoryRegistry::storedKey(std::string_view path) const {
    const KeyEntry* key = keyAtOrAfter(path);
    return key != nullptr && text(key->path) == path ? key : nullptr;
}

bool MemoryRegistry::exists(std::string_view path) const {
    if (path.empty() || storedKey(path) != nullptr) {
        return true;
    }
    // Paths below this one sort together, right after this one followed by a backslash.
    const std::string above = std::string(path) + '\\';
    const KeyEntry* below = keyAtOrAfter(above);
    return below != nullptr && text(below->path).starts_with(above);
}

const MemoryRegistry::ValueEntry* MemoryRegistry::findValue(std::string_view path,
                                                            std::string_view name) const {
    const KeyEntry* key = storedKey(path);
    if (key == nullptr) {
        return nullptr;
    }
    const auto first = m_values.begin() + key[0].firstValue;
    const auto last = m_values.begin() + key[1].firstValue;
    const auto value = std::lower_bound(
        first, last, name,
        [&](const ValueEntry& entry, std::string_view n) { return text(entry.name) < n; });
    return value == last || text(value->name) != name ? nullptr : &*value;
}

const MemoryRegistry::OpenKey* MemoryRegistry::openKey(Key key) const {
    static const OpenKey root{"", kReadOnlyAccess};
    if (key == kHKeyLocalMachine) {
        return &root;
    }
    const auto open = m_open.find(key);
    return open == m_open.end() ? nullptr : &open->second;
}

Status MemoryRegistry::regOpenKeyEx(Key root, const char* subKey, std::uint32_t /*options*/,
                                    std::uint32_t access, Key* result) {
    if (result == nullptr) {
        return kInvalidParameter;
    }
    const OpenKey* parent = openKey(root);
    if (parent == nullptr) {
        return kInvalidHandle;
    }
    std::optional<std::string> path =
        pathBelow(parent->path, subKey == nullptr ? std::string_view{} : subKey);
    if (!path.has_value() || !exists(*path)) {
        return kFileNotFound;
    }
    if ((access & ~kReadOnlyAccess) != 0) {
        return kAccessDenied;
    }
    const Key handle = m_nextHandle;
    m_nextHandle += 4;
    m_open.emplace(handle, OpenKey{std::move(*path), access});
    *result = handle;
    return kSuccess;
}

Status MemoryRegistry::regQueryValueEx(Key key, const char* valueName,
                                       const std::uint32_t* reserved, std::uint32_t* type,
                                       unsigned char* data, std::uint32_t* byteCount) {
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
    const ValueEntry* value =
        findValue(open->path, foldAsciiCase(valueName == nullptr ? std::string_view{} : valueName));
    if (value == nullptr) {
        return kFileNotFound;
    }
    if (type != nullptr) {
        *type = value->type;
    }
    if (byteCount == nullptr) {
        return kSuccess;
    }
    const std::string_view bytes = text(value->data);
    const Status status = dataSizeAnswer(bytes.size(), data, byteCount);
    if (status == kSuccess && data != nullptr) {
        std::copy(bytes.begin(), bytes.end(), data);
    }
    return status;
}

Status MemoryRegistry::regCloseKey(Key key) {
    if (key == kHKeyLocalMachine) {
        return kSuccess;
    }
    return m_open.erase(key) == 1 ? kSuccess : kInvalidHandle;
}

Functions MemoryRegistry::functions() {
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
