#include "calculators/form2.h"

#include "calculators/motion.h"
#include "runtime/forms.h"

Form2::Form2(QWidget* parent) : QWidget(parent) {
    forms::load(ui, this);
    forms::bindClick(ui.Command1, this, &Form2::Command1_Click);
}

void Form2::Command1_Click() {
    const std::string speed = forms::text(ui.txtSpeed);
    const std::string time = forms::text(ui.txtTime);
    const corvane::NumberFormat format = forms::numberFormat();
    forms::setText(ui.txtDistance, forms::check(corvane::CalcDistance(speed, time, format)));
    // The km figure is worked out from the distance as the box shows it, not from the product,
    // so that the two results always agree with what the user reads.
    forms::setText(ui.txtKm, forms::check(corvane::CalcKm(forms::text(ui.txtDistance), format)));
}
