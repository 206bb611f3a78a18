// The three registry operations that the About window locates the system-information tool with,
// with the status codes, root keys, value types and access rights of the Windows registry.
//
// Part of the core library: standard library only. Callers hold a Functions table and call
// through it, so that a test can hand in a registry of its own and watch every call. The
// program's table comes from systemRegistry(): on Windows it is advapi32's own functions, looked
// up by name; elsewhere a read-only registry held in memory (memoryregistry.h), loaded from the
// registry file that CORVANE_REGISTRY_FILE names (registryfile.h), which reports a file that
// cannot be used. Either is bound at the first open or query and then kept.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string_view>

namespace corvane::registry {

// The registry's answer to an operation: 0 for success, otherwise a system error code.
using Status = std::int32_t;
inline constexpr Status kSuccess = 0;
inline constexpr Status kFileNotFound = 2;
inline constexpr Status kAccessDenied = 5;
inline constexpr Status kInvalidHandle = 6;
inline constexpr Status kInvalidParameter = 87;
inline constexpr Status kMoreData = 234;

// A key handle: one of the predefined roots, or a handle that an open filled in.
using Key = std::uintptr_t;
// Windows defines the roots as 32-bit numbers widened with their sign to a handle, so the root's
// handle is 0xFFFFFFFF80000002 in a 64-bit process; the same widening keeps this value equal to
// the system's in either width.
inline constexpr Key kHKeyLocalMachine =
    static_cast<Key>(static_cast<std::intptr_t>(static_cast<std::int32_t>(0x80000002U)));

// Value types.
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegExpandSz = 2;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;
inline constexpr std::uint32_t kRegMultiSz = 7;

// Access rights: reading values, listing subkeys, change notification and reading the key's
// security, and nothing that changes the key.
inline constexpr std::uint32_t kKeyRead = 0x20019;

// The operations with the arguments of advapi32's ANSI forms. Texts are 8-bit; data are bytes.
struct Functions {
    // RegOpenKeyExA: root, path below it, options, access rights, the handle to fill.
    std::function<Status(Key, const char*, std::uint32_t, std::uint32_t, Key*)> regOpenKeyEx;
    // RegQueryValueExA: key, value name, reserved (null), type to fill, data buffer, and the
    // buffer's size in bytes going in and the data's length coming out.
    std::function<Status(Key, const char*, std::uint32_t*, std::uint32_t*, unsigned char*,
                         std::uint32_t*)>
        regQueryValueEx;
    // RegCloseKey.
    std::function<Status(Key)> regCloseKey;
};

// A registry that cannot be bound, or a value that cannot be read into text.
class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a registry that cannot be bound says why, in one line, to whoever started the program:
// the window says only that what it looked for is unavailable.
using Report = std::function<void(std::string_view line)>;

// Operations that are bound through `bind` at the first open or query, and then keep that
// binding. A binding that fails raises its error at that call and is tried again at the next. A
// close before any binding closes nothing: it binds nothing and answers kInvalidHandle.
Functions bindOnFirstUse(std::function<Functions()> bind);

// The program's registry: the platform's, bound on first use and kept for the rest of the run.
// The first call makes it, with its report; later calls hand back the same operations.
Functions systemRegistry(const Report& report = {});

// Binds the platform's registry; each platform's source defines it. Called at the first open or
// query of the run, and again after it has raised RegistryError. Where a file stands behind the
// registry, a file that cannot be used goes to `report` (when set) before its error is raised.
Functions bindPlatformRegistry(const Report& report);

}  // namespace corvane::registry
