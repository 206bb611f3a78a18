// The run time's conversions between number texts and doubles.
//
// Part of the core library: standard library only. The decimal separator is a parameter, never
// read from the C locale, because the GUI toolkit changes LC_NUMERIC at start-up and the user's
// locale must be looked up at the moment of each conversion.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvane {

struct NumberFormat {
    // '.' is always accepted when reading; a ',' here is accepted as well, and is the one written.
    char decimalSeparator = '.';
};

// Reads a whole text as a finite double: optional blanks around, an optional sign, digits with at
// most one decimal separator, and an optional exponent. Anything else is no number, the empty
// text included. A magnitude beyond the largest double is no number; one below the smallest
// subnormal becomes zero with its sign.
std::optional<double> parseNumber(std::string_view text, NumberFormat format = {});

// Writes a double with at most 15 significant digits and no trailing zeros, in plain notation
// for magnitudes from 1E-4 up to below 1E+15 and as "1.5E+308" otherwise. Zero of either sign
// is "0".
std::string formatNumber(double value, NumberFormat format = {});

}  // namespace corvane
