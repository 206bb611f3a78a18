/*
 * On a Command1 click, fills txtTime from txtDist and txtSpeed through CalcTime, which converts
 * the distance first.
 */
#include "calculators/form3.h"

#include "calculators/motion.h"
#include "runtime/forms.h"

Form3::Form3(QWidget* parent) : QWidget(parent) {
    forms::load(ui, this);
    forms::bindClick(ui.Command1, this, &Form3::Command1_Click);
}

void Form3::Command1_Click() {
    forms::calculateInto(ui.txtTime, corvane::CalcTime, ui.txtDist, ui.txtSpeed);
}
