// Where the system-information tool lies, as the registry and the disk tell it.
//
// Part of the core library: standard library only. The registry's value for the tool's full path
// wins as it stands, even when it is empty or names no file; only when it cannot be read is the
// tool's folder read and the tool's file looked for in it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/registry/registry.h"

namespace corvane {

// Looks up one file by its exact path: its name, or the empty text when it is not there.
using FileLookup = std::function<std::string(std::string_view)>;

inline constexpr const char* kSysInfoKey = R"(SOFTWARE\Microsoft\Shared Tools\MSINFO)";
inline constexpr const char* kSysInfoPathValue = "PATH";
inline constexpr const char* kSysInfoFolderKey = R"(SOFTWARE\Microsoft\Shared Tools Location)";
inline constexpr const char* kSysInfoFolderValue = "MSINFO";
inline constexpr const char* kSysInfoFile = "\\MSINFO32.EXE";

// The path to start the tool at, or nothing when neither value leads to it. The path is handed on
// as it was read or joined, unchecked. An error of the value reader passes through.
std::optional<std::string> ChooseSysInfoPath(const registry::Functions& registry,
                                             const FileLookup& lookup);

}  // namespace corvane
