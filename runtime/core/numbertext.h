// The run time's conversions between number texts and doubles.
//
// Part of the core library: standard library only. The decimal separator is a parameter, never
// read from the C locale, because the GUI toolkit changes LC_NUMERIC at start-up and the user's
// locale must be looked up at the moment of each conversion.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace corvane {

struct NumberFormat {
    // '.' or ','; the only separator read and written. The other one is never taken for it.
    char decimalSeparator = '.';
};

// Why a text holds no number.
enum class NumberError {
    // No number, however its separators are read.
    NotANumber,
    // A number, but one whose magnitude is beyond the largest double: "1e400", "-1e400".
    TooLarge,
    // A number but for the separator: the text holds the other one of '.' and ',' before any
    // exponent, and reads as a number, or as one too large, once each of those is removed, as
    // thousands separators, or once each is replaced by the format's own. "1.500" and "1.5" under
    // a comma, and "1,500" and "1,5e400" under a point, are such texts.
    OtherSeparator,
};

using NumberReading = std::variant<double, NumberError>;

// Reads a whole UTF-8 text as a finite double: optional figure blanks around (see blanks.h), an
// optional sign, digits with at most one decimal separator (the format's, and no grouping), and
// an optional exponent. Anything else is no number, the empty text included. A magnitude beyond
// the largest double is too large; one below the smallest subnormal becomes zero with its sign.
NumberReading readNumber(std::string_view text, NumberFormat format = {});

// The same reading, for callers that need no cause: a text too large gives no value either.
std::optional<double> parseNumber(std::string_view text, NumberFormat format = {});

// Writes a double with at most 15 significant digits and no trailing zeros, in plain notation
// for magnitudes from 1E-4 up to below 1E+15 and as "1.5E+308" otherwise. Zero of either sign
// is "0".
std::string formatNumber(double value, NumberFormat format = {});

}  // namespace corvane
