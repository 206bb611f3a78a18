// The program's registry where Windows' is not there: the file that CORVANE_REGISTRY_FILE names.
#include "runtime/core/registry.h"
#include "runtime/core/registryexport.h"

namespace corvane::registry {

Functions bindPlatformRegistry() {
    // Kept for the rest of the run, as the binding that refers to it is.
    static RegistryFile registry;
    registry = loadRegistryFromEnvironment();
    return registry.functions();
}

}  // namespace corvane::registry
