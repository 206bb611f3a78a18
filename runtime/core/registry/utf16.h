// UTF-16 in little-endian byte order, turned into UTF-8: Windows writes registry exports and the
// text values inside them in UTF-16, and this system's 8-bit texts, file names among them, are
// UTF-8. Windows also measures names in UTF-16 code units, whatever encoding they come in.
//
// Part of the core library: standard library only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace corvane {

// Where bytes stop being UTF-16: the offset of the first byte of the code unit that is a lone
// surrogate, or of a last byte that has no partner.
struct Utf16Error {
    std::size_t offset;

    friend bool operator==(const Utf16Error&, const Utf16Error&) = default;
};

// The UTF-8 form of UTF-16LE bytes, without a byte-order mark of its own. Every code unit counts,
// NULs included, so a text's terminating NUL becomes one zero byte.
std::variant<std::string, Utf16Error> utf8FromUtf16Le(std::string_view bytes);

// The same, for bytes that may not be UTF-16, as Windows' 8-bit query converts a text value: a
// lone surrogate becomes U+FFFD, the replacement character, and a last byte without a partner is
// dropped.
std::string utf8FromUtf16LeReplacing(std::string_view bytes);

// How many UTF-16 code units Windows counts in an 8-bit text: two for a UTF-8 character beyond
// U+FFFF, one for any other UTF-8 character, and one for each byte that is not part of a UTF-8
// character, as a single-byte code page's character.
std::size_t utf16Length(std::string_view text);

}  // namespace corvane
