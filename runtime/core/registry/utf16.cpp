#include "runtime/core/registry/utf16.h"

namespace corvane {
namespace {

constexpr char32_t kHighSurrogates = 0xD800;
constexpr char32_t kLowSurrogates = 0xDC00;
constexpr char32_t kSurrogatesEnd = 0xE000;

char32_t unitAt(std::string_view bytes, std::size_t offset) {
    return static_cast<char32_t>(static_cast<unsigned char>(bytes[offset])) |
           static_cast<char32_t>(static_cast<unsigned char>(bytes[offset + 1])) << 8U;
}

void appendUtf8(char32_t code, std::string& text) {
    const auto byte = [&](char32_t bits) { text.push_back(static_cast<char>(bits)); };
    if (code < 0x80) {
        byte(code);
    } else if (code < 0x800) {
        byte(0xC0U | code >> 6U);
        byte(0x80U | (code & 0x3FU));
    } else if (code < 0x10000) {
        byte(0xE0U | code >> 12U);
        byte(0x80U | (code >> 6U & 0x3FU));
        byte(0x80U | (code & 0x3FU));
    } else {
        byte(0xF0U | code >> 18U);
        byte(0x80U | (code >> 12U & 0x3FU));
        byte(0x80U | (code >> 6U & 0x3FU));
        byte(0x80U | (code & 0x3FU));
    }
}

}  // namespace

std::variant<std::string, Utf16Error> utf8FromUtf16Le(std::string_view bytes) {
    std::string text;
    // Most texts are ASCII, one byte for each two.
    text.reserve(bytes.size() / 2);
    std::size_t at = 0;
    for (; at + 1 < bytes.size(); at += 2) {
        char32_t code = unitAt(bytes, at);
        if (code >= kHighSurrogates && code < kSurrogatesEnd) {
            const bool paired = code < kLowSurrogates && at + 3 < bytes.size() &&
                                unitAt(bytes, at + 2) >= kLowSurrogates &&
                                unitAt(bytes, at + 2) < kSurrogatesEnd;
            if (!paired) {
                return Utf16Error{at};
            }
            code = 0x10000 + ((code - kHighSurrogates) << 10U) +
                   (unitAt(bytes, at + 2) - kLowSurrogates);
            at += 2;
        }
        appendUtf8(code, text);
    }
    if (at < bytes.size()) {
        return Utf16Error{at};
    }
    return text;
}

}  // namespace corvane
