#include "runtime/core/registry.h"

namespace corvane::registry {
namespace {

// A static initialised by a call that throws is initialised again at the next call, which is
// what makes a failed binding retried and a good one kept.
const Functions& bound() {
    static const Functions functions = bindPlatformRegistry();
    return functions;
}

}  // namespace

Functions systemRegistry() {
    return {
        [](Key root, const char* subKey, std::uint32_t options, std::uint32_t access, Key* result) {
            return bound().regOpenKeyEx(root, subKey, options, access, result);
        },
        [](Key key, const char* valueName, std::uint32_t* reserved, std::uint32_t* type,
           unsigned char* data, std::uint32_t* byteCount) {
            return bound().regQueryValueEx(key, valueName, reserved, type, data, byteCount);
        },
        [](Key key) { return bound().regCloseKey(key); },
    };
}

}  // namespace corvane::registry
