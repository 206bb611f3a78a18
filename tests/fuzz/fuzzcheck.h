// What the fuzz targets share: a failed property stops the run with the input's text, so that
// libFuzzer saves the input as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzzcheck {

inline void require(bool holds, const char* property, std::string_view input) {
    if (!holds) {
        std::fprintf(stderr, "property failed: %s\ninput: \"%.*s\"\n", property,
                     static_cast<int>(input.size()), input.data());
        std::abort();
    }
}

}  // namespace fuzzcheck
