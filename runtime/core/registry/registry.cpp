#include "runtime/core/registry/registry.h"

#include <memory>
#include <optional>
#include <utility>

namespace corvane::registry {

Functions bindOnFirstUse(std::function<Functions()> bind) {
    struct Binding {
        std::function<Functions()> bind;
        std::optional<Functions> bound;

        const Functions& functions() {
            if (!bound.has_value()) {
                bound = bind();
            }
            return *bound;
        }
    };
    auto binding = std::make_shared<Binding>(Binding{std::move(bind), std::nullopt});
    return {
        [binding](Key root, const char* subKey, std::uint32_t options, std::uint32_t access,
                  Key* result) {
            return binding->functions().regOpenKeyEx(root, subKey, options, access, result);
        },
        [binding](Key key, const char* valueName, std::uint32_t* reserved, std::uint32_t* type,
                  unsigned char* data, std::uint32_t* byteCount) {
            return binding->functions().regQueryValueEx(key, valueName, reserved, type, data,
                                                        byteCount);
        },
        [binding](Key key) {
            // Nothing can be open before the registry is bound, so a close then binds nothing:
            // after a binding that failed at the open, trying again here would only fail again.
            return binding->bound.has_value() ? binding->bound->regCloseKey(key) : kInvalidHandle;
        },
    };
}

Functions systemRegistry(const Report& report) {
    static const Functions functions =
        bindOnFirstUse([report] { return bindPlatformRegistry(report); });
    return functions;
}

}  // namespace corvane::registry
