#include "runtime/programstart.h"

#include <QProcess>
#include <QString>

#include <optional>
#include <string>

#include "runtime/filelookup.h"
#include "runtime/forms.h"

namespace forms {

void startProgram(std::string_view path) {
    const std::string text(path);
    const std::optional<std::filesystem::path> program = corvane::pathFromText(path);
    if (!program.has_value()) {
        throw Error(text.empty() ? "No program was named to start."
                                 : "The program \"" + text + "\" is not named by a full path.");
    }
    // The static form with an argument list runs the file itself; only the command-line forms of
    // QProcess would split the path.
    if (!QProcess::startDetached(QString::fromStdString(program->string()), QStringList{})) {
        throw Error("The program \"" + text + "\" cannot be started.");
    }
}

}  // namespace forms
