/*
 * Applies the status rule to the operands and the result alone. A NaN result fails as an invalid
 * operation, and an infinite one fails as an overflow of the quantity the caller names.
 */
#include "runtime/core/floatops.h"

#include <cmath>

namespace corvane {
namespace {

Outcome<double> statusOf(double result, Quantity resultName) {
    if (std::isnan(result)) {
        return Failure{Cause::InvalidOperation};
    }
    if (std::isinf(result)) {
        return Failure{Cause::Overflow, resultName};
    }
    return result;
}

}  // namespace

Outcome<double> checkedMultiply(double left, double right, Quantity productName) {
    return statusOf(left * right, productName);
}

Outcome<double> checkedDivide(double dividend, double divisor, Quantity divisorName) {
    if (divisor == 0.0) {
        // Zero over zero would give NaN, so it is an invalid operation rather than a division by
        // zero.
        if (dividend == 0.0) {
            return Failure{Cause::InvalidOperation};
        }
        return Failure{Cause::DivisionByZero, divisorName};
    }
    return statusOf(dividend / divisor, Quantity::Result);
}

}  // namespace corvane
