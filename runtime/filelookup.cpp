/*
 * Turns a path text into a filesystem path and names the regular file it points to.
 */
#include "runtime/filelookup.h"

#include <algorithm>
#include <system_error>

namespace corvane {

std::optional<std::filesystem::path> pathFromText(std::string_view text) {
    std::string native(text);
    // Where the separator is '/', backslashes become slashes, so "\data\a.txt" reads as
    // "/data/a.txt".
    if constexpr (std::filesystem::path::preferred_separator == '/') {
        std::replace(native.begin(), native.end(), '\\', '/');
    }
    std::filesystem::path path(native);
    // A root folder without a drive counts: on Windows it is the current drive's.
    if (!path.has_root_directory()) {
        return std::nullopt;
    }
    return path;
}

std::string fileLookup(std::string_view path) {
    const std::optional<std::filesystem::path> file = pathFromText(path);
    if (!file.has_value()) {
        return {};
    }
    // The error_code form keeps a failing check from throwing; an error counts as no file and
    // gives an empty name.
    std::error_code error;
    if (!std::filesystem::is_regular_file(*file, error)) {
        return {};
    }
    return file->filename().string();
}

}  // namespace corvane
