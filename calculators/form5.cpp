/*
 * On a Command1 click, fills txtAc from txtSpeed3 and Text1, as the time, through
 * CalcAcceleration, which converts the speed first.
 */
#include "calculators/form5.h"

#include "calculators/motion.h"
#include "runtime/forms.h"

Form5::Form5(QWidget* parent) : QWidget(parent) {
    forms::load(ui, this);
    forms::bindClick(ui.Command1, this, &Form5::Command1_Click);
}

void Form5::Command1_Click() {
    forms::calculateInto(ui.txtAc, corvane::CalcAcceleration, ui.txtSpeed3, ui.Text1);
}
