#include <charconv>
#include <string>
#include <vector>

#include "runtime/core/registry/memoryregistry.h"
#include "runtime/core/registry/registryfile.h"
#include "tests/core/platformregistry.h"
#include "tests/fixtures.h"

namespace {

std::string hexText(unsigned value, std::size_t width) {
    std::string digits(8, '0');
    char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), value, 16).ptr;
    std::string text(digits.data(), end);
    return std::string(width > text.size() ? width - text.size() : 0, '0') + text;
}

}  // namespace

struct PlatformRegistry::Store {
    testing_support::TempFolder folder{"corvane-registry"};
    // The key's value lines, every value written byte for byte: "name"=hex(type):01,02,... Under
    // the REGEDIT4 header the bytes of a text are 8-bit, as the ANSI functions that the Windows
    // fixture stores them with take them.
    std::string valueLines;
    corvane::registry::MemoryRegistry registry;
};

PlatformRegistry::PlatformRegistry()
    : m_keyPath("SOFTWARE\\Corvane Calculator Tests\\Fixture"),
      m_store(std::make_unique<Store>()) {}

PlatformRegistry::~PlatformRegistry() = default;

void PlatformRegistry::setValue(const std::string& name, std::uint32_t type,
                                const std::string& data) {
    std::string line = testing_support::regQuoted(name) + "=hex(" + hexText(type, 1) + "):";
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (i > 0) {
            line += i % 24 == 0 ? ",\\\r\n  " : ",";
        }
        line += hexText(static_cast<unsigned char>(data[i]), 2);
    }
    m_store->valueLines += line + "\r\n";
}

corvane::registry::Functions PlatformRegistry::functions() {
    const auto file =
        m_store->folder.write("fixture.reg", "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\" + m_keyPath +
                                                 "]\r\n" + m_store->valueLines);
    m_store->registry = corvane::registry::loadRegistryFile(file);
    return m_store->registry.functions();
}
