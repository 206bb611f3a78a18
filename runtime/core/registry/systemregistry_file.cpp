// The program's registry where Windows' is not there: the registry file that the environment
// variable CORVANE_REGISTRY_FILE names, or an empty registry when it names none.
#include <cstdlib>

#include "runtime/core/registry/memoryregistry.h"
#include "runtime/core/registry/registry.h"
#include "runtime/core/registry/registryfile.h"

namespace corvane::registry {

Functions bindPlatformRegistry(const Report& report) {
    // Kept for the rest of the run, as the binding that refers to it is.
    static MemoryRegistry registry;
    const char* file = std::getenv("CORVANE_REGISTRY_FILE");
    registry = file == nullptr || *file == '\0' ? MemoryRegistry{} : loadRegistryFile(file, report);
    return registry.functions();
}

}  // namespace corvane::registry
