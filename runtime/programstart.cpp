#include "runtime/programstart.h"

#include <filesystem>
#include <optional>
#include <string>

#include "runtime/core/filelookup.h"
#include "runtime/core/processstart.h"
#include "runtime/forms.h"

namespace forms {

void startProgram(std::string_view path) {
    const std::string text(path);
    const std::optional<std::filesystem::path> program = corvane::pathFromText(path);
    if (!program.has_value()) {
        if (text.empty()) {
            throw Error("No program was named to start.");
        }
        if (text.find('\0') != std::string::npos) {
            throw Error("A program path that holds a NUL character names no program.");
        }
        throw Error("The program \"" + text + "\" is not named by a full path.");
    }
    // The path's bytes, as the registry gave them, name the program file, so that the file
    // started is always the one that the lookup found, whatever encoding they are in. Where '/'
    // separates, the native path is the text with its '\' turned into '/' and nothing else; on
    // Windows the path object would hold the text in UTF-16, so the text goes as it stands.
    const std::string file =
        std::filesystem::path::preferred_separator == '/' ? program->string() : text;
    if (corvane::startProcess(file) != 0) {
        throw Error("The program \"" + text + "\" cannot be started.");
    }
}

}  // namespace forms
