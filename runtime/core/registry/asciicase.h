// Texts compared without regard to the case of ASCII letters: the registry compares names so, and
// a registry export's keywords (dword:, hex:, the root keys' names) are read so.
//
// Part of the core library: standard library only. Letters beyond ASCII keep their case, so a
// name's bytes need no code page to be compared.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace corvane {

[[nodiscard]] constexpr char foldAsciiCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

[[nodiscard]] inline std::string foldAsciiCase(std::string_view text) {
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](char c) { return foldAsciiCase(c); });
    return folded;
}

[[nodiscard]] constexpr bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return foldAsciiCase(x) == foldAsciiCase(y); });
}

[[nodiscard]] constexpr bool startsWithIgnoringAsciiCase(std::string_view text,
                                                         std::string_view prefix) {
    return text.size() >= prefix.size() &&
           equalsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace corvane
