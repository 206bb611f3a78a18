// The registry value reader of the About window: one value read into text.
//
// Part of the core library: standard library only. Texts are bytes, one char each, so a byte
// count is also a position in the text.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/core/registry/registry.h"

namespace corvane {

// Booleans of the forms run time: -1 for true, 0 for false; callers take every other value as
// true too.
inline constexpr std::int16_t kTrue = -1;
inline constexpr std::int16_t kFalse = 0;

// Reads the value SubKeyRef of the key KeyName below KeyRoot. A text value comes back without one
// terminating NUL; a 32-bit number as "&h" and two hex digits per byte, the highest first, after
// a last byte of 0 is dropped; any other type leaves KeyVal as it was. When the key cannot be
// opened or the value cannot be read (data over 1024 bytes included), KeyVal becomes empty and
// the result is kFalse. The key is closed on every path. A value with no data raises
// registry::RegistryError and leaves KeyVal as it was, as does a registry that cannot be bound.
std::int16_t GetKeyValue(const registry::Functions& registry, registry::Key KeyRoot,
                         const std::string& KeyName, const std::string& SubKeyRef,
                         std::string& KeyVal);

}  // namespace corvane
