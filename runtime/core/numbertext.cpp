#include "runtime/core/numbertext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <system_error>
#include <variant>

#include "runtime/core/blanks.h"

namespace corvane {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal exponents far beyond any double's range; clamping the exponent here keeps the
// arithmetic on it from overflowing while still telling huge from tiny.
constexpr std::int64_t kExponentClamp = 1'000'000'000;

NumberReading parseWithSeparator(std::string_view text, char separator) {
    text = trimFigureBlanks(text);

    // The grammar is checked here rather than left to from_chars, which would accept "inf",
    // "nan" and hex digits after a prefix-less mantissa, and stops early instead of failing.
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // from_chars takes no '+' and reads only a point: the text goes to it as it stands, but for a
    // leading '+', and is copied only when it holds a comma.
    const std::string_view number = text.substr(negative ? 0 : i);
    bool comma = false;

    std::size_t mantissaDigits = 0;
    bool seenSeparator = false;
    // Position of the first non-zero digit, as the decimal exponent it contributes.
    std::optional<std::int64_t> leadingExponent;
    std::int64_t integerDigits = 0;
    std::int64_t fractionDigits = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            ++mantissaDigits;
            if (seenSeparator) {
                ++fractionDigits;
                if (!leadingExponent && c != '0') {
                    leadingExponent = -fractionDigits;
                }
            } else {
                if (!leadingExponent && c != '0') {
                    leadingExponent = 0;
                }
                if (leadingExponent) {
                    ++integerDigits;
                }
            }
        } else if (!seenSeparator && c == separator) {
            seenSeparator = true;
            comma = c != '.';
        } else {
            break;
        }
    }
    if (mantissaDigits == 0) {
        return NumberError::NotANumber;
    }

    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        std::size_t exponentDigits = 0;
        for (; i < text.size() && isDigit(text[i]); ++i, ++exponentDigits) {
            if (exponent < kExponentClamp) {
                exponent = exponent * 10 + (text[i] - '0');
            }
        }
        if (exponentDigits == 0) {
            return NumberError::NotANumber;
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    if (i != text.size()) {
        return NumberError::NotANumber;
    }

    double value = 0.0;
    std::string pointed;
    if (comma) {
        pointed = number;
        std::replace(pointed.begin(), pointed.end(), separator, '.');
    }
    const std::string_view canonical = comma ? std::string_view(pointed) : number;
    const char* first = canonical.data();
    const char* last = first + canonical.size();
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // from_chars reports underflow and overflow alike; the decimal position of the leading
        // digit tells which. Exact zero never gets here.
        const std::int64_t magnitude =
            leadingExponent.value_or(0) + (integerDigits > 0 ? integerDigits - 1 : 0) + exponent;
        if (magnitude < 0) {
            return negative ? -0.0 : 0.0;
        }
        return NumberError::TooLarge;
    }
    if (ec != std::errc{} || end != last || !std::isfinite(value)) {
        return NumberError::NotANumber;
    }
    return value;
}

// Whether a text that is no number holds the other separator in its mantissa and would be a
// number, or one too large, with each of them dropped, as thousands separators. A text that would
// read with each of them taken for the format's own reads with them dropped as well: the same
// digits, without a separator. Only this path copies the text, so texts that are numbers pay
// nothing for it.
bool writtenWithOtherSeparator(std::string_view text, char separator) {
    const char other = separator == ',' ? '.' : ',';
    const std::size_t lastOther = text.rfind(other);
    if (lastOther == std::string_view::npos || lastOther > text.find_first_of("eE")) {
        return false;
    }
    std::string dropped;
    std::copy_if(text.begin(), text.end(), std::back_inserter(dropped),
                 [other](char c) { return c != other; });
    return parseWithSeparator(dropped, separator) != NumberReading(NumberError::NotANumber);
}

}  // namespace

NumberReading readNumber(std::string_view text, NumberFormat format) {
    const NumberReading reading = parseWithSeparator(text, format.decimalSeparator);
    if (reading != NumberReading(NumberError::NotANumber)) {
        return reading;
    }
    return writtenWithOtherSeparator(text, format.decimalSeparator) ? NumberError::OtherSeparator
                                                                    : NumberError::NotANumber;
}

std::optional<double> parseNumber(std::string_view text, NumberFormat format) {
    const NumberReading reading = parseWithSeparator(text, format.decimalSeparator);
    if (const double* value = std::get_if<double>(&reading)) {
        return *value;
    }
    return std::nullopt;
}

std::string formatNumber(double value, NumberFormat format) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    if (value == 0.0) {
        return "0";
    }

    // Rounding to 15 significant digits first, so that the choice of notation follows the
    // rounded exponent (9.9999999999999999E+14 is written as 1E+15). The shortest text that reads
    // back exactly is the same for every normal double that it fits in 15 digits; it differs
    // only for subnormals, whose lower precision would otherwise show as noise (1E-310 typed
    // would come back as 9.99999999999997E-311).
    std::array<char, 40> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                std::chars_format::scientific);
    std::string_view scientific(buffer.data(),
                                static_cast<std::size_t>(result.ptr - buffer.data()));
    if (scientific.find('e') > 16 + (value < 0 ? 1U : 0U)) {
        result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                               std::chars_format::scientific, 14);
        scientific = {buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())};
    }

    const bool negative = scientific.front() == '-';
    const std::size_t ePos = scientific.find('e');
    std::string digits;
    for (char c : scientific.substr(0, ePos)) {
        if (isDigit(c)) {
            digits.push_back(c);
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    int exponent = 0;
    const std::string_view exponentText = scientific.substr(ePos + 1);
    const char* exponentFirst = exponentText.data();
    if (*exponentFirst == '+') {
        ++exponentFirst;
    }
    std::from_chars(exponentFirst, exponentText.data() + exponentText.size(), exponent);

    std::string out;
    if (negative) {
        out.push_back('-');
    }
    if (exponent >= -4 && exponent < 15) {
        if (exponent < 0) {
            out.push_back('0');
            out.push_back(format.decimalSeparator);
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out.append(digits);
        } else {
            const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= integerDigits) {
                out.append(digits);
                out.append(integerDigits - digits.size(), '0');
            } else {
                out.append(digits, 0, integerDigits);
                out.push_back(format.decimalSeparator);
                out.append(digits, integerDigits);
            }
        }
        return out;
    }

    out.push_back(digits.front());
    if (digits.size() > 1) {
        out.push_back(format.decimalSeparator);
        out.append(digits, 1);
    }
    out.push_back('E');
    out.push_back(exponent < 0 ? '-' : '+');
    const int absExponent = std::abs(exponent);
    if (absExponent < 10) {
        out.push_back('0');
    }
    std::array<char, 8> exponentDigits{};
    const auto written = std::to_chars(exponentDigits.data(),
                                       exponentDigits.data() + exponentDigits.size(), absExponent);
    out.append(exponentDigits.data(), written.ptr);
    return out;
}

}  // namespace corvane
