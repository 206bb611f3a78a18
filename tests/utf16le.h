// Texts as Windows writes registry exports: UTF-16 in little-endian byte order. The core reads
// such files; the tests, the fuzzer and the benchmark write them from UTF-8 with this one helper.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace testing_support {

// A UTF-8 text as UTF-16LE, without a byte-order mark. The text must be valid UTF-8.
inline std::string utf16Le(std::string_view utf8) {
    std::string units;
    units.reserve(utf8.size() * 2);
    const auto unit = [&](char32_t u) {
        units.push_back(static_cast<char>(u & 0xFFU));
        units.push_back(static_cast<char>(u >> 8U));
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? lead : lead & (0x3FU >> (length - 1));
        for (std::size_t k = 1; k < length; ++k) {
            code = code << 6U | (static_cast<unsigned char>(utf8[i + k]) & 0x3FU);
        }
        i += length;
        if (code >= 0x10000) {
            unit(0xD800 + ((code - 0x10000) >> 10U));
            unit(0xDC00 + ((code - 0x10000) & 0x3FFU));
        } else {
            unit(code);
        }
    }
    return units;
}

}  // namespace testing_support
