#include "runtime/core/blanks.h"

namespace corvane {
namespace {

constexpr std::string_view kBlanks = " \t";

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

}  // namespace corvane
