/*
 * Turns the texts of the motion windows into one result text. Each Calc function parses its
 * operands in a fixed order through parseInOrder, does one checked multiplication or division, and
 * formats the value with the same NumberFormat it parsed with. A failure from parsing or from the
 * arithmetic is passed back unchanged as the CalcResult's failure, and nothing after it runs.
 */
#include "calculators/motion.h"

#include <optional>
#include <utility>
#include <variant>

#include "runtime/core/floatops.h"

namespace corvane {
namespace {

// The international mile in kilometres, exactly.
constexpr double kKilometresPerMile = 1.609344;

// Pairs a text with the quantity that a failure names, so that a bad number or a zero divisor is
// reported against the box it came from.
struct Operand {
    std::string_view text;
    Quantity quantity;
};

using Pair = std::pair<double, double>;

Outcome<double> parseOperand(const Operand& operand, NumberFormat format) {
    const NumberReading reading = readNumber(operand.text, format);
    if (const double* value = std::get_if<double>(&reading)) {
        return *value;
    }
    // Only OtherSeparator and TooLarge carry the format's decimal separator. NotANumber, and any
    // reading this switch does not list, reaches the plain NotANumber failure after it.
    switch (std::get<NumberError>(reading)) {
        case NumberError::OtherSeparator:
            return Failure{Cause::OtherSeparator, operand.quantity, format.decimalSeparator};
        case NumberError::TooLarge:
            return Failure{Cause::TooLarge, operand.quantity, format.decimalSeparator};
        case NumberError::NotANumber:
            break;
    }
    return Failure{Cause::NotANumber, operand.quantity};
}

// Converts two texts in the order given, so that the first one that is no number is the one
// reported; the values come back in the same order.
Outcome<Pair> parseInOrder(const Operand& first, const Operand& second, NumberFormat format) {
    const Outcome<double> firstValue = parseOperand(first, format);
    if (!firstValue.ok()) {
        return firstValue.failure();
    }
    const Outcome<double> secondValue = parseOperand(second, format);
    if (!secondValue.ok()) {
        return secondValue.failure();
    }
    return Pair{firstValue.value(), secondValue.value()};
}

CalcResult toText(const Outcome<double>& result, NumberFormat format) {
    if (!result.ok()) {
        return result.failure();
    }
    return formatNumber(result.value(), format);
}

// Every division converts its dividend before its divisor.
CalcResult divideTexts(const Operand& dividend, const Operand& divisor, NumberFormat format) {
    // A zero divisor is reported against the divisor: CalcTime with distance "5" and speed "0"
    // fails with DivisionByZero naming Speed, while "0" over "0" is an InvalidOperation that names
    // no quantity.
    const auto values = parseInOrder(dividend, divisor, format);
    if (!values.ok()) {
        return values.failure();
    }
    const auto [numerator, denominator] = values.value();
    return toText(checkedDivide(numerator, denominator, divisor.quantity), format);
}

}  // namespace

CalcResult CalcDistance(std::string_view speedText, std::string_view timeText,
                        NumberFormat format) {
    // Time goes first, so when neither text is a number the failure names Quantity::Time.
    const auto values =
        parseInOrder({timeText, Quantity::Time}, {speedText, Quantity::Speed}, format);
    if (!values.ok()) {
        return values.failure();
    }
    const auto [time, speed] = values.value();
    // Uses the default product name, so an overflowing distance is reported as Quantity::Result.
    return toText(checkedMultiply(speed, time), format);
}

CalcResult CalcKm(std::string_view distanceText, NumberFormat format) {
    // parseNumber gives no reason, so every text it rejects, whatever the cause, fails here as
    // NotANumber for Miles.
    const std::optional<double> miles = parseNumber(distanceText, format);
    if (!miles) {
        return Failure{Cause::NotANumber, Quantity::Miles};
    }
    // Named, because the distance in miles is written by the time this step fails.
    return toText(checkedMultiply(*miles, kKilometresPerMile, Quantity::Kilometres), format);
}

CalcResult CalcTime(std::string_view distanceText, std::string_view speedText,
                    NumberFormat format) {
    return divideTexts({distanceText, Quantity::Distance}, {speedText, Quantity::Speed}, format);
}

CalcResult CalcSpeed(std::string_view distanceText, std::string_view timeText,
                     NumberFormat format) {
    return divideTexts({distanceText, Quantity::Distance}, {timeText, Quantity::Time}, format);
}

CalcResult CalcAcceleration(std::string_view speedText, std::string_view timeText,
                            NumberFormat format) {
    return divideTexts({speedText, Quantity::Speed}, {timeText, Quantity::Time}, format);
}

}  // namespace corvane
