// The About window: the program's title, version and description, and a button that starts the
// system-information tool.
//
// Flow: loading the window runs Form_Load, which writes the caption, the version and the title
// from the application object. "OK", Enter and Escape unload it. "&System Info..." runs
// StartSysInfo: the core chooses the tool's path from the registry and the disk, the run time
// starts the tool, and any failure on the way ends in one message.
#pragma once

#include <QDialog>

#include <functional>
#include <string_view>

#include "about/sysinfopath.h"
#include "runtime/core/registry/registry.h"
#include "ui_frmabout.h"

class frmAbout : public QDialog {
    Q_OBJECT

public:
    // What the window reaches outside the program through.
    struct Outside {
        corvane::registry::Functions registry;
        corvane::FileLookup fileLookup;
        std::function<void(std::string_view)> startProgram;
    };
    // The program's own: the system's registry, the disk and the run time's program start.
    static Outside system();

    explicit frmAbout(QWidget* parent = nullptr);
    // For tests, which watch the registry and the program start.
    explicit frmAbout(Outside outside, QWidget* parent = nullptr);

private:
    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();
    void StartSysInfo();

    Ui::frmAbout ui{};
    Outside m_outside;
};
