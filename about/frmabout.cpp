/*
 * Builds the About dialog: the constructor loads its widgets, binds the two buttons and fills in
 * the caption, version and title straight away. The system-information button leads to
 * StartSysInfo. It asks the core for the tool's path through the registry and file lookup held in
 * m_outside, then starts the tool with m_outside's program start. Every failure ends in the one
 * message. The one-argument constructor wires in the system's own registry, disk lookup and
 * program start.
 */
#include "about/frmabout.h"

#include <optional>
#include <string>
#include <utility>

#include "runtime/application.h"
#include "runtime/core/filelookup.h"
#include "runtime/forms.h"
#include "runtime/programstart.h"

frmAbout::Outside frmAbout::system() {
    return {corvane::registry::systemRegistry(forms::writeDiagnostic), corvane::fileLookup,
            forms::startProgram};
}

frmAbout::frmAbout(QWidget* parent) : frmAbout(system(), parent) {}

frmAbout::frmAbout(Outside outside, QWidget* parent)
    : QDialog(parent), m_outside(std::move(outside)) {
    forms::load(ui, this);
    forms::bindClick(ui.cmdOK, this, &frmAbout::cmdOK_Click);
    forms::bindClick(ui.cmdSysInfo, this, &frmAbout::cmdSysInfo_Click);
    // Runs after forms::load and the bindings, since it writes into labels that the load set up.
    Form_Load();
}

void frmAbout::Form_Load() {
    setWindowTitle(QStringLiteral("About ") + forms::applicationTitle());
    const forms::VersionNumbers version = forms::applicationVersion();
    // With major 1, minor 2 and revision 3 this reads "Version 1.2.3".
    ui.lblVersion->setText(QStringLiteral("Version ") + QString::number(version.major) +
                           QLatin1Char('.') + QString::number(version.minor) + QLatin1Char('.') +
                           QString::number(version.revision));
    ui.lblTitle->setText(forms::applicationTitle());
}

void frmAbout::cmdOK_Click() { close(); }

void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }

void frmAbout::StartSysInfo() {
    try {
        const std::optional<std::string> toolPath =
            corvane::ChooseSysInfoPath(m_outside.registry, m_outside.fileLookup);
        // An empty result means neither registry value led to the tool, so control falls through
        // to the message.
        if (toolPath.has_value()) {
            m_outside.startProgram(*toolPath);
            return;
        }
    } catch (...) {
        // Whatever went wrong, from the registry to the start, the user is told the same; a
        // registry file that cannot be used has said why on standard error already.
    }
    forms::msgBox(QStringLiteral("System Information Is Unavailable At This Time"), this);
}
