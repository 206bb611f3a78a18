/*
 * On a Command1 click, fills txtMph from txtDist and txtTime through CalcSpeed, which converts the
 * distance before the time.
 */
#include "calculators/form4.h"

#include "calculators/motion.h"
#include "runtime/forms.h"

Form4::Form4(QWidget* parent) : QWidget(parent) {
    forms::load(ui, this);
    forms::bindClick(ui.Command1, this, &Form4::Command1_Click);
}

void Form4::Command1_Click() {
    forms::calculateInto(ui.txtMph, corvane::CalcSpeed, ui.txtDist, ui.txtTime);
}
