// The program's registry on Windows: advapi32's ANSI functions, looked up by name.
#include "runtime/core/registry/registry.h"

#include "runtime/core/win32api.h"

#include <string>

namespace corvane::registry {
namespace {

static_assert(sizeof(DWORD) == sizeof(std::uint32_t));
static_assert(sizeof(LONG) == sizeof(Status));
static_assert(sizeof(HKEY) == sizeof(Key));

using OpenKeyExA = LONG(WINAPI*)(HKEY, LPCSTR, DWORD, REGSAM, PHKEY);
using QueryValueExA = LONG(WINAPI*)(HKEY, LPCSTR, LPDWORD, LPDWORD, LPBYTE, LPDWORD);
using CloseKey = LONG(WINAPI*)(HKEY);

template <class Function>
Function lookUp(HMODULE library, const char* name) {
    const FARPROC address = GetProcAddress(library, name);
    if (address == nullptr) {
        throw RegistryError(std::string("The registry function ") + name +
                            " cannot be found in advapi32.dll.");
    }
    // Through the generic function pointer type, which converts to any other without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

HKEY toHkey(Key key) { return reinterpret_cast<HKEY>(key); }

}  // namespace

// No file stands behind Windows' registry, so there is nothing of the user's to report.
Functions bindPlatformRegistry(const Report& /*report*/) {
    // Never freed: the functions stay bound for the rest of the run.
    const HMODULE library = LoadLibraryA("advapi32.dll");
    if (library == nullptr) {
        throw RegistryError("The registry library advapi32.dll cannot be loaded.");
    }
    const auto openKeyEx = lookUp<OpenKeyExA>(library, "RegOpenKeyExA");
    const auto queryValueEx = lookUp<QueryValueExA>(library, "RegQueryValueExA");
    const auto closeKey = lookUp<CloseKey>(library, "RegCloseKey");

    // DWORD is unsigned long, a type of its own, so the numbers pass through copies.
    return {
        [openKeyEx](Key root, const char* subKey, std::uint32_t options, std::uint32_t access,
                    Key* result) -> Status {
            HKEY opened = nullptr;
            const LONG status = openKeyEx(toHkey(root), subKey, options, access, &opened);
            if (status == ERROR_SUCCESS) {
                *result = reinterpret_cast<Key>(opened);
            }
            return status;
        },
        [queryValueEx](Key key, const char* valueName, std::uint32_t* reserved, std::uint32_t* type,
                       unsigned char* data, std::uint32_t* byteCount) -> Status {
            DWORD reservedCopy = reserved != nullptr ? *reserved : 0;
            DWORD typeCopy = type != nullptr ? *type : 0;
            DWORD countCopy = byteCount != nullptr ? *byteCount : 0;
            const LONG status =
                queryValueEx(toHkey(key), valueName, reserved != nullptr ? &reservedCopy : nullptr,
                             type != nullptr ? &typeCopy : nullptr, data,
                             byteCount != nullptr ? &countCopy : nullptr);
            if (type != nullptr) {
                *type = typeCopy;
            }
            if (byteCount != nullptr) {
                *byteCount = countCopy;
            }
            return status;
        },
        [closeKey](Key key) -> Status { return closeKey(toHkey(key)); },
    };
}

}  // namespace corvane::registry
