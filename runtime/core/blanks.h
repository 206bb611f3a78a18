// Blanks around a text: the space and the tab, which a typed figure and a line of a registry
// export file may both carry around what they hold.
//
// Part of the core library: standard library only.
#pragma once

#include <string_view>

namespace corvane {

[[nodiscard]] std::string_view trimBlanksLeft(std::string_view text);
[[nodiscard]] std::string_view trimBlanksRight(std::string_view text);
[[nodiscard]] std::string_view trimBlanks(std::string_view text);

}  // namespace corvane
