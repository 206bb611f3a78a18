#include "tests/core/platformregistry.h"

#include "runtime/core/win32api.h"

#include <atomic>
#include <stdexcept>
#include <string>

namespace {

// The failure of a registry call that the fixture needs, with its system error code.
void check(LONG status, const char* what) {
    if (status != ERROR_SUCCESS) {
        throw std::runtime_error(std::string(what) + " failed with error " +
                                 std::to_string(status));
    }
}

}  // namespace

struct PlatformRegistry::Store {
    HKEY key = nullptr;
};

PlatformRegistry::PlatformRegistry() : m_store(std::make_unique<Store>()) {
    // Unique across the test processes that CTest runs at once, and across the tests of one.
    static std::atomic<unsigned> instances{0};
    m_keyPath = "SOFTWARE\\Corvane Calculator Tests\\" + std::to_string(GetCurrentProcessId()) +
                "-" + std::to_string(instances++);
    check(RegCreateKeyExA(HKEY_LOCAL_MACHINE, m_keyPath.c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                          KEY_ALL_ACCESS, nullptr, &m_store->key, nullptr),
          "RegCreateKeyExA");
}

PlatformRegistry::~PlatformRegistry() {
    RegCloseKey(m_store->key);
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, m_keyPath.c_str());
}

void PlatformRegistry::setValue(const std::string& name, std::uint32_t type,
                                const std::string& data) {
    // For a text type, RegSetValueExA counts one byte more than it is given when the data does
    // not end in a NUL but the byte after it is one, as the byte after a std::string's data is.
    // A byte that is not NUL after the data keeps a text without its NUL as it is.
    const std::string buffer = data + 'x';
    check(RegSetValueExA(m_store->key, name.c_str(), 0, type,
                         reinterpret_cast<const BYTE*>(buffer.data()),
                         static_cast<DWORD>(data.size())),
          "RegSetValueExA");
}

corvane::registry::Functions PlatformRegistry::functions() {
    return corvane::registry::systemRegistry();
}
