/*
 * Converts UTF-16LE bytes to UTF-8, and counts the UTF-16 code units of 8-bit text. convert reads
 * two-byte units, joins surrogate pairs and encodes each code with appendUtf8. It passes each
 * place that is not UTF-16 to a callback, which decides whether to stop there or to go on with
 * U+FFFD. utf8FromUtf16Le stops at the first such place and reports its offset, while
 * utf8FromUtf16LeReplacing always goes on. utf16Length walks the text with utf8CharacterLength and
 * counts any byte that starts no character as one unit.
 */
#include "runtime/core/registry/utf16.h"

#include <optional>

namespace corvane {
namespace {

constexpr char32_t kHighSurrogates = 0xD800;
constexpr char32_t kLowSurrogates = 0xDC00;
constexpr char32_t kSurrogatesEnd = 0xE000;
constexpr char32_t kReplacementCharacter = 0xFFFD;

char32_t unitAt(std::string_view bytes, std::size_t offset) {
    // Little-endian: the bytes 0x41 0x00 give the unit 0x0041.
    return static_cast<char32_t>(static_cast<unsigned char>(bytes[offset])) |
           static_cast<char32_t>(static_cast<unsigned char>(bytes[offset + 1])) << 8U;
}

void appendUtf8(char32_t code, std::string& text) {
    const auto byte = [&](char32_t bits) { text.push_back(static_cast<char>(bits)); };
    if (code < 0x80) {
        byte(code);
    } else if (code < 0x800) {
        // Two bytes for codes up to 0x7FF. For U+00E9, 0xE9 >> 6 is 3, giving 0xC3, and 0xE9 &
        // 0x3F is 0x29, giving 0xA9.
        byte(0xC0U | code >> 6U);
        byte(0x80U | (code & 0x3FU));
    } else if (code < 0x10000) {
        byte(0xE0U | code >> 12U);
        byte(0x80U | (code >> 6U & 0x3FU));
        byte(0x80U | (code & 0x3FU));
    } else {
        // Only codes built from a surrogate pair reach this branch, and those are at most
        // 0x10FFFF, so four bytes always suffice.
        byte(0xF0U | code >> 18U);
        byte(0x80U | (code >> 12U & 0x3FU));
        byte(0x80U | (code >> 6U & 0x3FU));
        byte(0x80U | (code & 0x3FU));
    }
}

// Converts the bytes; where they are not UTF-16, the place goes to `notUtf16`, which answers
// whether to go on past it.
template <class NotUtf16>
std::string convert(std::string_view bytes, NotUtf16 notUtf16) {
    std::string text;
    // Most texts are ASCII, one byte for each two.
    text.reserve(bytes.size() / 2);
    std::size_t at = 0;
    // The loop stops while two bytes remain. An odd last byte is left at `at` for the check after
    // the loop.
    for (; at + 1 < bytes.size(); at += 2) {
        char32_t code = unitAt(bytes, at);
        if (code >= kHighSurrogates && code < kSurrogatesEnd) {
            // A high surrogate (0xD800 to 0xDBFF) pairs only with a following unit of 0xDC00 to
            // 0xDFFF. A low surrogate on its own, or a high one at the end, is unpaired.
            const bool paired = code < kLowSurrogates && at + 3 < bytes.size() &&
                                unitAt(bytes, at + 2) >= kLowSurrogates &&
                                unitAt(bytes, at + 2) < kSurrogatesEnd;
            if (!paired) {
                // On false the text converted so far is returned. On true only this one unit is
                // replaced, and the next unit is judged on its own.
                if (!notUtf16(at)) {
                    return text;
                }
                appendUtf8(kReplacementCharacter, text);
                continue;
            }
            // For example, D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            code = 0x10000 + ((code - kHighSurrogates) << 10U) +
                   (unitAt(bytes, at + 2) - kLowSurrogates);
            // Skips the low surrogate; the loop's own step skips the high one.
            at += 2;
        }
        appendUtf8(code, text);
    }
    if (at < bytes.size()) {
        // The callback's answer does not matter here: the lone byte is never converted.
        notUtf16(at);
    }
    return text;
}

// The length of the UTF-8 character at the start of the text, or nothing when none starts
// there: the ranges of the second byte rule out overlong forms, surrogates and codes beyond
// U+10FFFF.
std::optional<std::size_t> utf8CharacterLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // The second byte's range decides validity. After E0 it must be 0xA0 or more (no overlong
    // form), after ED at most 0x9F (no surrogates), after F0 0x90 or more, and after F4 at most
    // 0x8F (nothing beyond U+10FFFF). The leads C0, C1, F5 to FF and continuation bytes start no
    // character.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return std::nullopt;
    }
    // A character cut short by the end of the text counts as no character.
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return std::nullopt;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return std::nullopt;
        }
    }
    return length;
}

}  // namespace

std::variant<std::string, Utf16Error> utf8FromUtf16Le(std::string_view bytes) {
    std::optional<Utf16Error> error;
    // The callback records the offset and answers false, so conversion stops at the first fault
    // and the partial text is discarded.
    std::string text = convert(bytes, [&](std::size_t at) {
        error = Utf16Error{at};
        return false;
    });
    if (error.has_value()) {
        return *error;
    }
    return text;
}

std::string utf8FromUtf16LeReplacing(std::string_view bytes) {
    // Always answers true, so every fault is passed over.
    return convert(bytes, [](std::size_t) { return true; });
}

std::size_t utf16Length(std::string_view text) {
    std::size_t units = 0;
    while (!text.empty()) {
        // A byte that starts no character counts as one unit and moves on by one byte. "a€😀"
        // counts 1 + 1 + 2 = 4 units.
        const std::size_t length = utf8CharacterLength(text).value_or(1);
        units += length == 4 ? 2 : 1;
        text.remove_prefix(length);
    }
    return units;
}

}  // namespace corvane
