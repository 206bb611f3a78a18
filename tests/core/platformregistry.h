// A key of the platform's registry that a test fills with values and then reads back through
// the program's registry operations: on Windows a key of the system's own registry, written with
// advapi32 and read through the program's binding to it; elsewhere the same values written as a
// registry file and read through the registry that loads it. A test thus states its fixture once
// and runs unchanged against both.
//
// Each instance owns a key of its own below HKEY_LOCAL_MACHINE (on Windows, one that no other test
// process uses), and the key with all it holds is gone when the instance is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/core/registry/registry.h"

class PlatformRegistry {
public:
    PlatformRegistry();
    ~PlatformRegistry();
    PlatformRegistry(const PlatformRegistry&) = delete;
    PlatformRegistry& operator=(const PlatformRegistry&) = delete;
    PlatformRegistry(PlatformRegistry&&) = delete;
    PlatformRegistry& operator=(PlatformRegistry&&) = delete;

    // The instance's key, as a path below HKEY_LOCAL_MACHINE.
    [[nodiscard]] const std::string& keyPath() const { return m_keyPath; }

    // Stores a value in the instance's key: its type code and its data, byte for byte.
    void setValue(const std::string& name, std::uint32_t type, const std::string& data);

    // The registry operations that read what has been stored; valid while the instance lives.
    corvane::registry::Functions functions();

private:
    struct Store;
    std::string m_keyPath;
    std::unique_ptr<Store> m_store;
};
