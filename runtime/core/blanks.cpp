#include "runtime/core/blanks.h"

namespace corvane {
namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kFigureBlankBytes = " \t\n\r";
// U+00A0 in UTF-8. 0xC2 is never a continuation byte, so these two bytes at the end of a text are
// a no-break space whatever comes before them.
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

bool isFigureBlankByte(char c) { return kFigureBlankBytes.find(c) != std::string_view::npos; }

}  // namespace

std::string_view trimBlanksLeft(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

std::string_view trimBlanksRight(std::string_view text) {
    const std::size_t last = text.find_last_not_of(kBlanks);
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

std::string_view trimBlanks(std::string_view text) { return trimBlanksRight(trimBlanksLeft(text)); }

std::string_view trimFigureBlanks(std::string_view text) {
    while (!text.empty()) {
        if (isFigureBlankByte(text.front())) {
            text.remove_prefix(1);
        } else if (text.starts_with(kNoBreakSpace)) {
            text.remove_prefix(kNoBreakSpace.size());
        } else {
            break;
        }
    }
    while (!text.empty()) {
        if (isFigureBlankByte(text.back())) {
            text.remove_suffix(1);
        } else if (text.ends_with(kNoBreakSpace)) {
            text.remove_suffix(kNoBreakSpace.size());
        } else {
            break;
        }
    }
    return text;
}

}  // namespace corvane
