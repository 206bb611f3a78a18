/*
 * Builds the main window. Each button shows one calculator window held in m_windows, and F1 opens
 * a fresh modal About window.
 */
#include "app/form1.h"

#include "about/frmabout.h"
#include "calculators/form2.h"
#include "calculators/form3.h"
#include "calculators/form4.h"
#include "calculators/form5.h"

Form1::Form1(QWidget* parent) : QMainWindow(parent) {
    forms::load(ui, this);
    forms::bindClick(ui.cmdDistance, this, &Form1::cmdDistance_Click);
    forms::bindClick(ui.cmdTime, this, &Form1::cmdTime_Click);
    forms::bindClick(ui.cmdSpeed, this, &Form1::cmdSpeed_Click);
    forms::bindClick(ui.Command1, this, &Form1::Command1_Click);
    forms::bindKey(QKeySequence(Qt::Key_F1), this, &Form1::showAbout);
}

// Defined here, where Form2 to Form5 are complete types, rather than in the header, which only
// declares them.
Form1::~Form1() = default;

void Form1::cmdDistance_Click() { forms::show(m_windows.form2.get()); }

void Form1::cmdTime_Click() { forms::show(m_windows.form3.get()); }

void Form1::cmdSpeed_Click() { forms::show(m_windows.form4.get()); }

void Form1::Command1_Click() { forms::show(m_windows.form5.get()); }

void Form1::showAbout() {
    // A new instance each time, so that Form_Load sets its texts afresh at every load; closing
    // it unloads it.
    forms::showModal(new frmAbout(this));
}
