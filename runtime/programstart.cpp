#include "runtime/programstart.h"

#include <QProcess>
#include <QString>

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
#ifdef _WIN32
    // Windows' own form: the path's ANSI bytes, as the registry gave them, name the program
    // file, which starts in a normal window.
    const bool started = corvane::startProcess(text) == 0;
#else
    // The static form with an argument list runs the file itself; only the command-line forms of
    // QProcess would split the path.
    const bool started =
        QProcess::startDetached(QString::fromStdString(program->string()), QStringList{});
#endif
    if (!started) {
        throw Error("The program \"" + text + "\" cannot be started.");
    }
}

}  // namespace forms
