#include "about/getkeyvalue.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace corvane {
namespace {

constexpr std::uint32_t kBufferSize = 1024;

// Two hex digits per byte, from the last byte to the first.
std::string numberText(std::string_view bytes) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string text = "&h";
    // Counted down rather than through std::views::reverse: clang 14, which builds the fuzz
    // targets against this libstdc++, cannot compile its views.
    for (std::size_t i = bytes.size(); i > 0; --i) {
        const auto value = static_cast<unsigned char>(bytes[i - 1]);
        text.push_back(kDigits[value >> 4U]);
        text.push_back(kDigits[value & 0x0FU]);
    }
    return text;
}

// Closes the key however the reading ends, an error included.
class KeyCloser {
public:
    KeyCloser(const registry::Functions& registry, const registry::Key& key)
        : m_registry(registry), m_key(key) {}
    ~KeyCloser() {
        // Its answer changes nothing, and an error here must not replace the one under way.
        try {
            m_registry.regCloseKey(m_key);
        } catch (...) {  // NOLINT(bugprone-empty-catch)
        }
    }
    KeyCloser(const KeyCloser&) = delete;
    KeyCloser& operator=(const KeyCloser&) = delete;
    KeyCloser(KeyCloser&&) = delete;
    KeyCloser& operator=(KeyCloser&&) = delete;

private:
    const registry::Functions& m_registry;
    const registry::Key& m_key;
};

}  // namespace

std::int16_t GetKeyValue(const registry::Functions& registry, registry::Key KeyRoot,
                         const std::string& KeyName, const std::string& SubKeyRef,
                         std::string& KeyVal) {
    registry::Key key = 0;
    std::uint32_t type = 0;
    const KeyCloser closer(registry, key);

    // Reading rights only: an account that may read machine settings but not change them is
    // refused any open that asks for more.
    if (registry.regOpenKeyEx(KeyRoot, KeyName.c_str(), 0, registry::kKeyRead, &key) !=
        registry::kSuccess) {
        KeyVal.clear();
        return kFalse;
    }

    std::array<unsigned char, kBufferSize> buffer{};
    std::uint32_t byteCount = kBufferSize;
    if (registry.regQueryValueEx(key, SubKeyRef.c_str(), nullptr, &type, buffer.data(),
                                 &byteCount) != registry::kSuccess) {
        KeyVal.clear();
        return kFalse;
    }
    if (byteCount == 0) {
        throw registry::RegistryError("The registry value " + SubKeyRef + " of " + KeyName +
                                      " has no data.");
    }
    if (byteCount > kBufferSize) {
        throw registry::RegistryError(
            "The registry answered with more data than it was asked "
            "for, for the value " +
            SubKeyRef + " of " + KeyName + ".");
    }

    // Only the last byte is looked at, whatever the type, so at most one NUL goes.
    const std::size_t kept = buffer.at(byteCount - 1) == 0 ? byteCount - 1 : byteCount;
    const std::string data(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(kept));
    if (type == registry::kRegSz) {
        KeyVal = data;
    } else if (type == registry::kRegDword) {
        KeyVal = numberText(data);
    }
    return kTrue;
}

}  // namespace corvane
