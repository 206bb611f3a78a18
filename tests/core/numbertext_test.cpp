/*
 * Tests the number text layer. readNumber turns a text into a NumberReading, which holds a double
 * or a NumberError. parseNumber gives an optional double that must agree with readNumber: the same
 * value on success, nullopt for every cause. formatNumber writes a double with at most fifteen
 * significant digits and the format's separator. One fixture runs the reading tables, one the
 * writing table, and a round-trip test ties the two together.
 */
#include "runtime/core/numbertext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <variant>

#include "tests/casename.h"

namespace {

using corvane::formatNumber;
using corvane::NumberError;
using corvane::NumberFormat;
using corvane::NumberReading;
using corvane::parseNumber;
using corvane::readNumber;

// The two formats the tables use, told apart only by their decimal separator.
constexpr NumberFormat kPoint{'.'};
constexpr NumberFormat kComma{','};
// Short names for the three causes a reading can give.
constexpr NumberError kNotANumber = NumberError::NotANumber;
constexpr NumberError kOtherSeparator = NumberError::OtherSeparator;
constexpr NumberError kTooLarge = NumberError::TooLarge;

// A text, the format to read it under, and the double or cause expected.
struct ParseCase {
    const char* name;
    std::string text;
    NumberFormat format;
    // The value, or why there is none.
    NumberReading expected;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParseNumber : public testing::TestWithParam<ParseCase> {};

// Each row is checked through both readNumber and parseNumber, so the two entry points cannot
// drift apart.
TEST_P(ParseNumber, ReadsWholeTextOrGivesTheCause) {
    const ParseCase& c = GetParam();
    const NumberReading got = readNumber(c.text, c.format);
    const std::optional<double> plain = parseNumber(c.text, c.format);
    if (const auto* expected = std::get_if<double>(&c.expected)) {
        const auto* value = std::get_if<double>(&got);
        ASSERT_NE(value, nullptr) << '"' << c.text << '"';
        // EXPECT_EQ holds -0.0 equal to 0.0, so the sign is checked separately on the next line.
        EXPECT_EQ(*value, *expected);
        // Shows that "-0" and "-1e-400" keep their minus sign.
        EXPECT_EQ(std::signbit(*value), std::signbit(*expected));
        // The optional must hold exactly the value that readNumber gave.
        EXPECT_EQ(plain, *value);
    } else {
        const auto* cause = std::get_if<NumberError>(&got);
        // The double that was read instead is streamed only when the assertion fails, so
        // std::get<double> runs only when the reading holds a double.
        ASSERT_NE(cause, nullptr) << '"' << c.text << "\" read as " << std::get<double>(got);
        EXPECT_EQ(*cause, std::get<NumberError>(c.expected));
        // parseNumber gives nullopt for OtherSeparator and TooLarge as well, so its callers see no
        // cause.
        EXPECT_EQ(plain, std::nullopt);
    }
}

// The largest finite double; its 15-digit text "1.79769313486232E+308" lies above it.
const double kMax = std::numeric_limits<double>::max();
// The smallest positive subnormal, about 4.94E-324.
const double kSmallestSubnormal = std::numeric_limits<double>::denorm_min();
// U+00A0 in UTF-8, and a byte 0xA0 alone, which in UTF-8 is no character at all.
const std::string kNoBreakSpace = "\xC2\xA0";
// Without its 0xC2 lead byte, 0xA0 is not taken as a blank, so the Texts table rejects it on
// either side.
const std::string kLoneA0 = "\xA0";

// Blanks trimmed from either end are space, tab, CR, LF and the full no-break space pair. The same
// blanks inside the number make the text fail. A value below the subnormal range reads as a zero
// with its sign kept. A value beyond the largest double, however it is written, gives TooLarge,
// not NotANumber. inf, nan and hex texts are no number.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseNumber,
    testing::Values(
        ParseCase{"Integer", "60", kPoint, 60.0}, ParseCase{"Fraction", "0.5", kPoint, 0.5},
        ParseCase{"LeadingSeparator", ".5", kPoint, 0.5},
        ParseCase{"TrailingSeparator", "5.", kPoint, 5.0}, ParseCase{"PlusSign", "+7", kPoint, 7.0},
        ParseCase{"MinusSign", "-7", kPoint, -7.0},
        ParseCase{"NegativeZeroKeepsSign", "-0", kPoint, -0.0},
        ParseCase{"BlanksAround", "  42\t ", kPoint, 42.0},
        // What a paste from a terminal, a spreadsheet cell or a web page brings along:
        ParseCase{"LineFeedAfter", "60\n", kPoint, 60.0},
        ParseCase{"CarriageReturnLineFeedAfter", "60\r\n", kPoint, 60.0},
        ParseCase{"LineFeedBefore", "\n60", kPoint, 60.0},
        ParseCase{"LineBreaksAround", "\r\n60\r\n", kPoint, 60.0},
        ParseCase{"NoBreakSpacesAround", kNoBreakSpace + "60" + kNoBreakSpace, kPoint, 60.0},
        ParseCase{"MixedBlanksAround", " \t" + kNoBreakSpace + "\n-1,5\r\n" + kNoBreakSpace + "\t ",
                  kComma, -1.5},
        ParseCase{"Exponent", "1.5E+308", kPoint, 1.5e308},
        ParseCase{"LowerCaseNegativeExponent", "25e-1", kPoint, 2.5},
        ParseCase{"LargestDouble", "1.7976931348623157e308", kPoint, kMax},
        ParseCase{"SubnormalKeptExactly", "1e-310", kPoint, 1e-310},
        ParseCase{"SmallestSubnormal", "4.9406564584124654e-324", kPoint, kSmallestSubnormal},
        ParseCase{"BelowSubnormalIsZero", "1e-400", kPoint, 0.0},
        ParseCase{"BelowSubnormalKeepsSign", "-1e-400", kPoint, -0.0},
        ParseCase{"TinyByPosition", "0." + std::string(400, '0') + "1", kPoint, 0.0},
        ParseCase{"HugeExponentDigitsUnderflow", "1e-99999999999999999999", kPoint, 0.0},
        // No number:
        ParseCase{"Empty", "", kPoint, kNotANumber},
        ParseCase{"OnlyBlanks", "   ", kPoint, kNotANumber},
        ParseCase{"OnlySign", "-", kPoint, kNotANumber},
        ParseCase{"OnlySeparator", ".", kPoint, kNotANumber},
        ParseCase{"TwoSeparators", "1.2.3", kPoint, kNotANumber},
        ParseCase{"TrailingGarbage", "12abc", kPoint, kNotANumber},
        ParseCase{"BlankInside", "1 2", kPoint, kNotANumber},
        ParseCase{"SpaceGroupedThousands", "1 000", kPoint, kNotANumber},
        ParseCase{"LineBreakInside", "1\n5", kPoint, kNotANumber},
        ParseCase{"NoBreakSpaceInside", "1" + kNoBreakSpace + "5", kPoint, kNotANumber},
        ParseCase{"LoneA0ByteBefore", kLoneA0 + "60", kPoint, kNotANumber},
        ParseCase{"LoneA0ByteAfter", "60" + kLoneA0, kPoint, kNotANumber},
        ParseCase{"HalfANoBreakSpaceAfter", "60\xC2", kPoint, kNotANumber},
        ParseCase{"OnlyLineBreaksAndNoBreakSpaces", "\r\n" + kNoBreakSpace, kPoint, kNotANumber},
        ParseCase{"ExponentWithoutDigits", "1e", kPoint, kNotANumber},
        ParseCase{"ExponentSignWithoutDigits", "1e+", kPoint, kNotANumber},
        ParseCase{"Infinity", "inf", kPoint, kNotANumber},
        ParseCase{"NotANumber", "nan", kPoint, kNotANumber},
        ParseCase{"Hex", "0x10", kPoint, kNotANumber},
        ParseCase{"DoubleSign", "--1", kPoint, kNotANumber},
        // A number, but beyond the largest double, of either sign and under either separator:
        ParseCase{"BeyondLargestDouble", "1e309", kPoint, kTooLarge},
        ParseCase{"RoundedLargestDouble", "1.79769313486232E+308", kPoint, kTooLarge},
        ParseCase{"FarBeyondUnderPoint", "1e400", kPoint, kTooLarge},
        ParseCase{"NegativeFarBeyondUnderPoint", "-1e400", kPoint, kTooLarge},
        ParseCase{"FarBeyondUnderComma", "1e400", kComma, kTooLarge},
        ParseCase{"NegativeFarBeyondUnderComma", "-1e400", kComma, kTooLarge},
        ParseCase{"CommaMantissaBeyondUnderComma", "1,5e400", kComma, kTooLarge},
        ParseCase{"BeyondByDigits", "1" + std::string(400, '0'), kPoint, kTooLarge},
        ParseCase{"HugeExponentDigitsOverflow", "1e99999999999999999999", kPoint, kTooLarge}),
    CaseName{});

// Each locale's separator and no other: a text written for the other kind of locale is never
// read as some other figure, and is told apart from a text that is no number at all.
INSTANTIATE_TEST_SUITE_P(
    Separators, ParseNumber,
    testing::Values(
        ParseCase{"PointDecimalsUnderPoint", "1.5", kPoint, 1.5},
        ParseCase{"PointDecimalsUnderComma", "1.5", kComma, kOtherSeparator},
        ParseCase{"CommaDecimalsUnderPoint", "1,5", kPoint, kOtherSeparator},
        ParseCase{"CommaDecimalsUnderComma", "1,5", kComma, 1.5},
        ParseCase{"PointThousandsUnderPointAreDecimals", "1.500", kPoint, 1.5},
        ParseCase{"PointThousandsUnderComma", "1.500", kComma, kOtherSeparator},
        ParseCase{"CommaThousandsUnderPoint", "1,500", kPoint, kOtherSeparator},
        ParseCase{"CommaThousandsUnderCommaAreDecimals", "1,500", kComma, 1.5},
        ParseCase{"GroupedCommaDecimalsUnderPoint", "1.500,5", kPoint, kOtherSeparator},
        ParseCase{"GroupedCommaDecimalsUnderComma", "1.500,5", kComma, kOtherSeparator},
        ParseCase{"GroupedPointDecimalsUnderComma", "1,500.5", kComma, kOtherSeparator},
        ParseCase{"NegativeCommaFractionUnderPoint", "-0,5", kPoint, kOtherSeparator},
        ParseCase{"NegativeCommaFractionUnderComma", "-0,5", kComma, -0.5},
        ParseCase{"ExponentUnderPoint", "1e3", kPoint, 1000.0},
        ParseCase{"ExponentUnderComma", "1e3", kComma, 1000.0},
        ParseCase{"CommaMantissaWithExponentUnderPoint", "1,5e3", kPoint, kOtherSeparator},
        ParseCase{"CommaMantissaWithExponentUnderComma", "1,5e3", kComma, 1500.0},
        ParseCase{"BlanksAroundCommaUnderPoint", " 2,5 ", kPoint, kOtherSeparator},
        ParseCase{"BlanksAroundCommaUnderComma", " 2,5 ", kComma, 2.5},
        ParseCase{"LineBreakAfterCommaUnderPoint", "2,5\r\n", kPoint, kOtherSeparator},
        ParseCase{"LeadingCommaUnderComma", ",5", kComma, 0.5},
        ParseCase{"TrailingCommaUnderComma", "5,", kComma, 5.0},
        ParseCase{"PlusSignUnderComma", "+1,5", kComma, 1.5},
        ParseCase{"LeadingPointUnderComma", ".5", kComma, kOtherSeparator},
        // Several groups are a number only with the separators dropped. A mantissa that is in
        // range only as decimals, or a figure too large however its separators are read, is
        // still no number as written in the locale, and the hint comes first.
        ParseCase{"PointGroupsUnderComma", "1.500.000", kComma, kOtherSeparator},
        ParseCase{"PointBeforeLargeExponentUnderComma", "1.7e308", kComma, kOtherSeparator},
        ParseCase{"CommaBeyondRangeUnderPoint", "1,5e400", kPoint, kOtherSeparator},
        ParseCase{"PointBeyondRangeUnderComma", "1.5e400", kComma, kOtherSeparator},
        ParseCase{"NegativePointGroupsBeyondRangeUnderComma", "-1.000.000e400", kComma,
                  kOtherSeparator},
        // Without digits, or with the separator in the exponent or among letters, the text is
        // no number however its separators are read.
        ParseCase{"OnlyPointUnderComma", ".", kComma, kNotANumber},
        ParseCase{"PointInExponentUnderComma", "2e3.5", kComma, kNotANumber},
        ParseCase{"PointAmongLettersUnderComma", "abc.5", kComma, kNotANumber}),
    CaseName{});

// A double, the format to write it in, and the exact text expected.
struct FormatCase {
    const char* name;
    double value;
    NumberFormat format;
    std::string expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class FormatNumber : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumber, WritesAtMostFifteenDigits) {
    const FormatCase& c = GetParam();
    // Plain form runs from 1E-4 up to 999999999999999. Outside that range, after rounding to 15
    // digits, the exponent form has a sign and at least two digits: 9e-5 gives "9E-05", and
    // 9999999999999999 rounds to "1E+16".
    EXPECT_EQ(formatNumber(c.value, c.format), c.expected);
}

// 0.1 + 0.2 comes out as "0.3" because only 15 digits are written. -0.0 is written without a sign.
INSTANTIATE_TEST_SUITE_P(
    Values, FormatNumber,
    testing::Values(FormatCase{"Integer", 420.0, kPoint, "420"},
                    FormatCase{"Fraction", 675.92448, kPoint, "675.92448"},
                    FormatCase{"Negative", -12.5, kPoint, "-12.5"},
                    FormatCase{"Zero", 0.0, kPoint, "0"},
                    FormatCase{"NegativeZeroHasNoSign", -0.0, kPoint, "0"},
                    FormatCase{"OneThirdRoundedToFifteenDigits", 1.0 / 3.0, kPoint,
                               "0.333333333333333"},
                    FormatCase{"TwoThirdsRoundsUp", 2.0 / 3.0, kPoint, "0.666666666666667"},
                    FormatCase{"BinaryNoiseHidden", 0.1 + 0.2, kPoint, "0.3"},
                    FormatCase{"SmallestPlain", 1e-4, kPoint, "0.0001"},
                    FormatCase{"BelowPlainRange", 9e-5, kPoint, "9E-05"},
                    FormatCase{"LargestPlain", 999999999999999.0, kPoint, "999999999999999"},
                    FormatCase{"RoundsIntoExponentForm", 9999999999999999.0, kPoint, "1E+16"},
                    FormatCase{"FifteenDigitBoundary", 1e15, kPoint, "1E+15"},
                    FormatCase{"LargeWithFraction", 1.5e308, kPoint, "1.5E+308"},
                    FormatCase{"LargestDoubleRoundsUp", std::numeric_limits<double>::max(), kPoint,
                               "1.79769313486232E+308"},
                    FormatCase{"Subnormal", 1e-310, kPoint, "1E-310"},
                    FormatCase{"CommaLocale", 2.5, kComma, "2,5"},
                    FormatCase{"CommaLocaleExponent", -1.25e-7, kComma, "-1,25E-07"}),
    CaseName{});

// A written number is read back to within the 15 digits it was written with; the distance
// calculator relies on this to work out km from the miles it shows.
TEST(NumberTextRoundTrip, ReadsBackWithinFifteenDigits) {
    // The values cover a repeating fraction, large and tiny magnitudes, a negative, a subnormal, a
    // value near the top of the range, and the smallest subnormal.
    for (const double value : {1.0 / 3.0, 6.02214076e23, -9.87654321e-150, 123456.789, 1e-310,
                               1.7e308, 4.9406564584124654e-324}) {
        // Each value is written and read back in both formats.
        for (const NumberFormat format : {kPoint, kComma}) {
            const std::string text = formatNumber(value, format);
            const std::optional<double> back = parseNumber(text, format);
            // A written value must always read back. If formatNumber rounded a figure past the
            // largest double, this would fail.
            ASSERT_TRUE(back.has_value()) << text;
            // Fifteen digits leave a relative error of at most half a unit in the 15th digit,
            // hence 5e-15. For 1e-310 and the smallest subnormal this bound is below the subnormal
            // spacing, so those values must come back exactly.
            EXPECT_NEAR(*back, value, std::abs(value) * 5e-15) << text;
        }
    }
}

}  // namespace
