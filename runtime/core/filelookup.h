// Paths as the program's texts write them, and the lookup of one file by its exact path.
//
// Part of the core library: standard library only. The texts that name files come from the
// registry in Windows' form, so on systems whose separator is '/' a '\' separates too. A path
// is looked up or started only when it is absolute: nothing is resolved against the current
// folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// The path that a text names, or nothing when it is empty or not absolute, or when it holds a
// NUL: the system would end the path there and so reach another file than the one named.
std::optional<std::filesystem::path> pathFromText(std::string_view text);

// The name of the file at exactly that path, or the empty text when no file is there (a folder
// is no file).
std::string fileLookup(std::string_view path);

}  // namespace corvane
