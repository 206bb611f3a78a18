#include "runtime/core/floatops.h"

#include <cmath>

namespace corvane {
namespace {

Outcome<double> statusOf(double result) {
    if (std::isnan(result)) {
        return Failure{Cause::InvalidOperation};
    }
    if (std::isinf(result)) {
        return Failure{Cause::Overflow};
    }
    return result;
}

}  // namespace

Outcome<double> checkedMultiply(double left, double right) { return statusOf(left * right); }

Outcome<double> checkedDivide(double dividend, double divisor, Quantity divisorName) {
    if (divisor == 0.0) {
        if (dividend == 0.0) {
            return Failure{Cause::InvalidOperation};
        }
        return Failure{Cause::DivisionByZero, divisorName};
    }
    return statusOf(dividend / divisor);
}

}  // namespace corvane
