#include "about/sysinfopath.h"

#include "about/getkeyvalue.h"

namespace corvane {

std::optional<std::string> ChooseSysInfoPath(const registry::Functions& registry,
                                             const FileLookup& lookup) {
    std::string toolPath;
    if (GetKeyValue(registry, registry::kHKeyLocalMachine, kSysInfoKey, kSysInfoPathValue,
                    toolPath) != kFalse) {
        return toolPath;
    }
    if (GetKeyValue(registry, registry::kHKeyLocalMachine, kSysInfoFolderKey, kSysInfoFolderValue,
                    toolPath) == kFalse) {
        return std::nullopt;
    }
    // Joined as it stands: a folder ending in a backslash gives two in a row.
    toolPath += kSysInfoFile;
    if (lookup(toolPath).empty()) {
        return std::nullopt;
    }
    return toolPath;
}

}  // namespace corvane
