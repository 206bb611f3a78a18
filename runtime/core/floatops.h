// Multiplication and division under the run time's floating-point status rule: an invalid
// operation, a division by zero or an overflow fails; underflow, an inexact result and subnormal
// operands do not.
//
// Part of the core library. The operands are always finite (they come from parseNumber), so the
// status follows from the operands and the result alone; reading the FPU's sticky flags instead
// would depend on what the optimiser folds or reorders.
#pragma once

#include "runtime/core/outcome.h"

namespace corvane {

// productName is the quantity reported when the product overflows.
Outcome<double> checkedMultiply(double left, double right, Quantity productName = Quantity::Result);

// divisorName is the quantity reported when the divisor is zero; an overflow is the result's.
Outcome<double> checkedDivide(double dividend, double divisor, Quantity divisorName);

}  // namespace corvane
