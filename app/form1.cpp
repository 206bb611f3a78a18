#include "app/form1.h"

#include "calculators/form2.h"

Form1::Form1(QWidget* parent) : QMainWindow(parent) {
    forms::load(ui, this);
    forms::bindClick(ui.cmdDistance, this, &Form1::cmdDistance_Click);
}

Form1::~Form1() = default;

void Form1::cmdDistance_Click() { forms::show(m_windows.form2.get()); }
