#include "runtime/core/filelookup.h"

#include <algorithm>
#include <system_error>

#ifdef _WIN32
#include "runtime/core/win32api.h"
#endif

namespace corvane {
namespace {

// A normal file: no folder and, on Windows, neither a hidden nor a system file, which a lookup
// for normal files leaves out there. Windows is asked with the text as it stands, in the ANSI
// code page of the program's texts; GetFileAttributesA takes no wildcards from it.
bool isNormalFile([[maybe_unused]] const std::filesystem::path& file,
                  [[maybe_unused]] std::string_view text) {
#ifdef _WIN32
    constexpr DWORD kNotNormal = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN |
                                 FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE;
    const DWORD attributes = GetFileAttributesA(std::string(text).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & kNotNormal) == 0;
#else
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
#endif
}

}  // namespace

std::optional<std::filesystem::path> pathFromText(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    std::string native(text);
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
    if (!isNormalFile(*file, path)) {
        return {};
    }
    return file->filename().string();
}

}  // namespace corvane
