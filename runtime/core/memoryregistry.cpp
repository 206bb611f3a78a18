/*
 * Holds registry keys and values in memory and answers the open, query and close calls that
 * Functions exposes. The Builder appends every key path, value name and value data to one text and
 * keeps spans into it. build() then sorts and merges keys by their folded path and values by key
 * and folded name, so lookups are binary searches. HKLM is an implicit root with an empty path and
 * read-only rights. Every other handle comes from regOpenKeyEx and maps to the folded path it
 * opened until regCloseKey erases it.
 */
#include "runtime/core/memoryregistry.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <utility>

#include "runtime/core/asciicase.h"

namespace corvane::registry {
namespace {

// Rights that only read; also the two flags that pick a 32- or 64-bit view, which grant nothing.
constexpr std::uint32_t kReadOnlyAccess = kKeyRead | 0x0100U | 0x0200U;
// The one right that regQueryValueEx requires of an open key.
constexpr std::uint32_t kKeyQueryValue = 0x0001U;

// A path below an open key, folded, or nothing when a name in it is empty: no key has an empty
// name, so a leading, trailing or doubled backslash names none.
std::optional<std::string> pathBelow(std::string_view parent, std::string_view subKey) {
    // An empty or null sub-key reopens the parent's own path; for the root that is the empty path.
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
    // Key paths and value names are stored folded and data byte for byte. Lookups compare folded
    // texts, which is why callers fold the names they look up.
    if (folded) {
        std::transform(text.begin(), text.end(), std::back_inserter(m_text),
                       [](char c) { return foldAsciiCase(c); });
    } else {
        m_text.append(text);
    }
    return span;
}

MemoryRegistry::Builder::KeyId MemoryRegistry::Builder::addKey(std::string_view path) {
    // Returns the index of this addition. Adding the same path again gives a second id, and
    // build() maps both ids to one key.
    m_keys.push_back(append(path, true));
    return static_cast<KeyId>(m_keys.size() - 1);
}

// key has to be an id returned by addKey: build() maps it with keyOf.at, which throws for any
// other id.
void MemoryRegistry::Builder::setValue(KeyId key, std::string_view name, std::uint32_t type,
                                       std::string_view data) {
    const Span nameSpan = append(name, true);
    m_values.push_back({key, type, nameSpan, append(data, false)});
}

MemoryRegistry MemoryRegistry::Builder::build() && {
    MemoryRegistry registry;
    registry.m_text = std::move(m_text);
    const auto text = [&](Span span) { return registry.text(span); };

    // Keys by path; a path added more than once becomes one key, which every addition maps to.
    std::vector<std::uint32_t> order(m_keys.size());
    // Indices are sorted rather than spans, so each addition's id still finds its merged key
    // through keyOf.
    std::iota(order.begin(), order.end(), 0U);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return text(m_keys[a]) < text(m_keys[b]);
    });
    std::vector<std::uint32_t> keyOf(m_keys.size());
    for (const std::uint32_t added : order) {
        // A run of equal paths keeps the span of its first addition, and every id in the run maps
        // to that key's index.
        if (registry.m_keys.empty() || text(registry.m_keys.back()) != text(m_keys[added])) {
            registry.m_keys.push_back(m_keys[added]);
        }
        keyOf[added] = static_cast<std::uint32_t>(registry.m_keys.size() - 1);
    }
    // Frees the builder's key lists before the value pass.
    m_keys = {};
    order = {};

    // Values by key and name; of a name set more than once in a key, the last set stays.
    for (ValueEntry& value : m_values) {
        value.key = keyOf.at(value.key);
    }
    keyOf = {};
    const auto before = [&](const ValueEntry& a, const ValueEntry& b) {
        return a.key != b.key ? a.key < b.key : text(a.name) < text(b.name);
    };
    // The stable sort keeps equal key and name pairs in the order they were set.
    std::stable_sort(m_values.begin(), m_values.end(), before);
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        // An entry is kept only when the next entry sorts strictly after it, so from each run of
        // equal pairs only the last entry stays. For example, if "v" is set to "1" and then "2" in
        // one key, the entry holding "1" is dropped.
        if (i + 1 == m_values.size() || before(m_values[i], m_values[i + 1])) {
            registry.m_values.push_back(m_values[i]);
        }
    }
    m_values = {};

    // What the registry keeps for the rest of the run: no room to grow.
    registry.m_text.shrink_to_fit();
    registry.m_keys.shrink_to_fit();
    registry.m_values.shrink_to_fit();
    return registry;
}

std::string_view MemoryRegistry::text(Span span) const {
    return std::string_view(m_text).substr(span.offset, span.size);
}

// Binary search over the sorted keys. path has to be folded already, and the result is the key's
// index, which is what ValueEntry::key holds after build().
std::optional<std::uint32_t> MemoryRegistry::storedKey(std::string_view path) const {
    const auto key =
        std::lower_bound(m_keys.begin(), m_keys.end(), path,
                         [&](Span span, std::string_view p) { return text(span) < p; });
    if (key == m_keys.end() || text(*key) != path) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(key - m_keys.begin());
}

bool MemoryRegistry::exists(std::string_view path) const {
    // The empty path is the root, which always exists.
    if (path.empty() || storedKey(path).has_value()) {
        return true;
    }
    // Paths below this one sort together, right after this one followed by a backslash.
    const std::string above = std::string(path) + '\\';
    // A path with no stored key of its own still exists when some stored key lies below it. For
    // example, a stored a\b\c makes both a and a\b exist.
    const auto below = std::lower_bound(
        m_keys.begin(), m_keys.end(), above,
        [&](Span span, const std::string& p) { return text(span) < std::string_view(p); });
    return below != m_keys.end() && text(*below).starts_with(above);
}

const MemoryRegistry::ValueEntry* MemoryRegistry::findValue(std::string_view path,
                                                            std::string_view name) const {
    const std::optional<std::uint32_t> key = storedKey(path);
    if (!key.has_value()) {
        return nullptr;
    }
    // Orders entries by key index and then by name, matching the order build() sorted them in.
    const auto value = std::lower_bound(
        m_values.begin(), m_values.end(), name, [&](const ValueEntry& entry, std::string_view n) {
            return entry.key != *key ? entry.key < *key : text(entry.name) < n;
        });
    if (value == m_values.end() || value->key != *key || text(value->name) != name) {
        return nullptr;
    }
    return &*value;
}

const MemoryRegistry::OpenKey* MemoryRegistry::openKey(Key key) const {
    // HKLM is never in m_open; it always resolves to this root, whose path is empty and whose
    // rights are read-only.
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
    // A key that exists only because keys lie below it can still be opened, but storedKey finds no
    // entry for it, so any value queried there is not found.
    if (!path.has_value() || !exists(*path)) {
        return kFileNotFound;
    }
    // Rights are checked only after the path is found, so asking for write rights on a missing key
    // reports kFileNotFound. Any bit outside kReadOnlyAccess is denied.
    if ((access & ~kReadOnlyAccess) != 0) {
        return kAccessDenied;
    }
    // Each successful open gets a fresh handle, even for a path that is already open, and each
    // handle stays in m_open until regCloseKey erases it.
    const Key handle = m_nextHandle;
    m_nextHandle += 4;
    m_open.emplace(handle, OpenKey{std::move(*path), access});
    *result = handle;
    return kSuccess;
}

Status MemoryRegistry::regQueryValueEx(Key key, const char* valueName,
                                       const std::uint32_t* reserved, std::uint32_t* type,
                                       unsigned char* data, std::uint32_t* byteCount) {
    // reserved has to be null, and a data buffer is accepted only together with byteCount.
    if (reserved != nullptr || (data != nullptr && byteCount == nullptr)) {
        return kInvalidParameter;
    }
    const OpenKey* open = openKey(key);
    if (open == nullptr) {
        return kInvalidHandle;
    }
    // A key opened with only the view flags passes regOpenKeyEx but fails here.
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
    // With no byteCount, the call answers with the type alone.
    if (byteCount == nullptr) {
        return kSuccess;
    }
    const std::string_view bytes = text(value->data);
    // dataSizeAnswer writes the full size even when it returns kMoreData, and bytes are copied
    // only when it succeeds and a buffer was given.
    const Status status = dataSizeAnswer(bytes.size(), data, byteCount);
    if (status == kSuccess && data != nullptr) {
        std::copy(bytes.begin(), bytes.end(), data);
    }
    return status;
}

Status MemoryRegistry::regCloseKey(Key key) {
    // Closing the root always succeeds and changes nothing.
    if (key == kHKeyLocalMachine) {
        return kSuccess;
    }
    return m_open.erase(key) == 1 ? kSuccess : kInvalidHandle;
}

Functions MemoryRegistry::functions() {
    // The functions call this object through the captured pointer, so they work only while it
    // lives at this address.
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

// A null buffer makes this a size query, which succeeds with the size. With a buffer, size 10 and
// *byteCount 8 set *byteCount to 10 and return kMoreData. A size above the 32-bit maximum returns
// kMoreData with or without a buffer.
Status dataSizeAnswer(std::size_t size, const unsigned char* buffer, std::uint32_t* byteCount) {
    constexpr std::uint32_t kLargestCount = std::numeric_limits<std::uint32_t>::max();
    // Compared before any narrowing: cut to 32 bits, 4 GiB and ten bytes would pass for ten.
    const bool countable = size <= kLargestCount;
    const bool fits = countable && (buffer == nullptr || size <= *byteCount);
    *byteCount = countable ? static_cast<std::uint32_t>(size) : kLargestCount;
    return fits ? kSuccess : kMoreData;
}

}  // namespace corvane::registry
