/*
 * Turns a calculation's Failure into the sentence shown to the user, built from its cause, the
 * quantity it names and, for OtherSeparator and TooLarge, the decimal separator it carries.
 */
#include "runtime/core/outcome.h"

namespace corvane {
namespace {

std::string nameOf(Quantity quantity) {
    switch (quantity) {
        case Quantity::Speed:
            return "speed";
        case Quantity::Time:
            return "time";
        case Quantity::Distance:
            return "distance";
        case Quantity::Miles:
            return "distance in miles";
        case Quantity::Kilometres:
            return "distance in km";
        case Quantity::Result:
            return "result";
    }
    // Reached only for a Quantity value outside the named enumerators, which the switch does not
    // cover.
    return "value";
}

}  // namespace

std::string describe(const Failure& failure) {
    switch (failure.cause) {
        case Cause::NotANumber:
            // The miles are a text the distance calculator shows and reads back itself, so the
            // sentence names the km that depend on them.
            if (failure.quantity == Quantity::Miles) {
                return "The distance in miles cannot be read back as a number, "
                       "so the distance in km cannot be worked out.";
            }
            return "The " + nameOf(failure.quantity) + " is not a number.";
        case Cause::OtherSeparator: {
            const char separator = failure.decimalSeparator;
            // With a comma and Quantity::Speed this gives "The speed is not a number: write it
            // with a decimal comma and no thousands separators, as in 1500,5."
            return "The " + nameOf(failure.quantity) +
                   " is not a number: write it with a decimal " +
                   (separator == ',' ? "comma" : "point") +
                   " and no thousands separators, as in 1500" + separator + "5.";
        }
        case Cause::TooLarge:
            // The bound is written with the failure's separator, so under a comma it reads
            // "1,8E+308".
            return "The " + nameOf(failure.quantity) +
                   " is too large: a figure can be at most about 1" + failure.decimalSeparator +
                   "8E+308.";
        case Cause::InvalidOperation:
            return "Invalid operation: zero divided by zero has no result.";
        case Cause::DivisionByZero:
            return "Division by zero: the " + nameOf(failure.quantity) + " is 0.";
        case Cause::Overflow:
            return "Overflow: the " + nameOf(failure.quantity) + " is too large for a number.";
    }
    // Reached only for a Cause value outside the named enumerators.
    return "The calculation failed.";
}

}  // namespace corvane
