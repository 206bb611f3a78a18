#include "calculators/form2.h"

#include "calculators/motion.h"
#include "runtime/forms.h"

Form2::Form2(QWidget* parent) : QWidget(parent) {
    forms::load(ui, this);
    forms::bindClick(ui.Command1, this, &Form2::Command1_Click);
}

void Form2::Command1_Click() {
    forms::calculateInto(ui.txtDistance, corvane::CalcDistance, ui.txtSpeed, ui.txtTime);
    // The km figure is worked out from the distance as the box shows it, not from the product,
    // so that the two results always agree with what the user reads.
    const std::string miles = forms::text(ui.txtDistance);
    forms::setText(ui.txtKm, forms::check(corvane::CalcKm(miles, forms::numberFormat())));
}
