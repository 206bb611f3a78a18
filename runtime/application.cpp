#include "runtime/application.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QStyle>

#include <cstdio>
#include <string>

#include "version.h"

namespace forms {

void setUpApplication() {
    QApplication::setApplicationName(QString::fromUtf8(corvane::version::kTitle));
    // No display name of its own: on X11 Qt would append it to every window's caption.
    QApplication::setApplicationVersion(QString::fromUtf8(corvane::version::kText));
    QApplication::setOrganizationName(QString::fromUtf8(corvane::version::kCompany));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(corvane::version::kAppId));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/corvane/icon.xpm")));

    // One look on every desktop; Fusion is built in, so no style plugin is loaded.
    QApplication::setStyle(QStringLiteral("Fusion"));

    // The stored geometry was laid out for an 8-point sans serif; at this size every caption
    // and a typical figure fit their boxes at 96 DPI.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);
}

QString applicationTitle() { return QApplication::applicationName(); }

VersionNumbers applicationVersion() {
    return {corvane::version::kMajor, corvane::version::kMinor, corvane::version::kRevision};
}

void writeDiagnostic(std::string_view text) {
    const std::string line =
        QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString() + ": " +
        std::string(text) + "\n";
    // One write, so that the line arrives whole beside another process's output. A line that
    // cannot be written has nowhere else to go.
    static_cast<void>(std::fwrite(line.data(), 1, line.size(), stderr));
}

}  // namespace forms
