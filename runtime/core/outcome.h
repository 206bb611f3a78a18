// Failure causes of the calculations and the value-or-cause type that carries them.
//
// Part of the core library: standard library only, no window, no locale.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace corvane {

// The quantity a failure is about: the text that is no number, the divisor that is zero, or the
// result that overflows.
enum class Quantity {
    Speed,
    Time,
    Distance,
    // The distance in miles as the distance calculator shows it and reads it back.
    Miles,
    // The distance in km that the distance calculator works out from the miles it shows.
    Kilometres,
    // A calculation's result, unnamed.
    Result,
};

enum class Cause {
    NotANumber,
    // A number but for its separator: written with the one the locale does not use.
    OtherSeparator,
    // A number, but beyond the largest double.
    TooLarge,
    InvalidOperation,
    DivisionByZero,
    Overflow,
};

struct Failure {
    Cause cause = Cause::NotANumber;
    // For NotANumber, OtherSeparator and TooLarge, the text that failed; for DivisionByZero, the
    // divisor; for Overflow, the result. Otherwise unused.
    Quantity quantity = Quantity::Result;
    // For OtherSeparator, the locale's decimal separator, the one to write; for TooLarge, the one
    // that the largest figure is written with. Otherwise unused.
    char decimalSeparator = '.';

    friend bool operator==(const Failure&, const Failure&) = default;
};

// The sentence that tells the user why a calculation failed.
std::string describe(const Failure& failure);

// A value, or the cause of its absence.
template <class T>
class Outcome {
public:
    // Implicit on purpose: an operation returns its value, or its Failure, as it stands.
    Outcome(T value) : m_state(std::move(value)) {}
    Outcome(Failure failure) : m_state(failure) {}

    [[nodiscard]] bool ok() const { return std::holds_alternative<T>(m_state); }
    // Only valid when ok().
    [[nodiscard]] const T& value() const& { return std::get<T>(m_state); }
    [[nodiscard]] T&& value() && { return std::get<T>(std::move(m_state)); }
    // Only valid when !ok().
    [[nodiscard]] Failure failure() const { return std::get<Failure>(m_state); }

private:
    std::variant<T, Failure> m_state;
};

}  // namespace corvane
