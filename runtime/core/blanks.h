// Blanks around a text, in two kinds.
//
// A line of a registry export file carries the space and the tab around what it holds; its lines
// are split at line feeds already, and a byte 0xA0 in an 8-bit export may be part of a name.
// A figure carries those too, and also what a paste brings along from a terminal, a spreadsheet
// cell or a web page: line feeds, carriage returns and no-break spaces (U+00A0, in the UTF-8 that
// the figure is written in). Inside a text, neither kind is a blank.
//
// Part of the core library: standard library only.
#pragma once

#include <string_view>

namespace corvane {

// The text without the spaces and tabs at its start, at its end, or at both.
[[nodiscard]] std::string_view trimBlanksLeft(std::string_view text);
[[nodiscard]] std::string_view trimBlanksRight(std::string_view text);
[[nodiscard]] std::string_view trimBlanks(std::string_view text);

// A figure's UTF-8 text without the spaces, tabs, line feeds, carriage returns and no-break
// spaces around it. A byte 0xA0 that is not part of a no-break space stays.
[[nodiscard]] std::string_view trimFigureBlanks(std::string_view text);

}  // namespace corvane
