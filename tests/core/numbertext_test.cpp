#include "runtime/numbertext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "tests/casename.h"

namespace {

using corvane::formatNumber;
using corvane::NumberFormat;
using corvane::parseNumber;

constexpr NumberFormat kPoint{'.'};
constexpr NumberFormat kComma{','};

struct ParseCase {
    const char* name;
    std::string text;
    NumberFormat format;
    std::optional<double> expected;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParseNumber : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumber, ReadsWholeTextOrRejectsIt) {
    const ParseCase& c = GetParam();
    const std::optional<double> got = parseNumber(c.text, c.format);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << '"' << c.text << '"';
    if (c.expected) {
        EXPECT_EQ(*got, *c.expected);
        EXPECT_EQ(std::signbit(*got), std::signbit(*c.expected));
    }
}

const double kMax = std::numeric_limits<double>::max();
const double kSmallestSubnormal = std::numeric_limits<double>::denorm_min();

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseNumber,
    testing::Values(
        ParseCase{"Integer", "60", kPoint, 60.0}, ParseCase{"Fraction", "0.5", kPoint, 0.5},
        ParseCase{"LeadingSeparator", ".5", kPoint, 0.5},
        ParseCase{"TrailingSeparator", "5.", kPoint, 5.0}, ParseCase{"PlusSign", "+7", kPoint, 7.0},
        ParseCase{"MinusSign", "-7", kPoint, -7.0},
        ParseCase{"NegativeZeroKeepsSign", "-0", kPoint, -0.0},
        ParseCase{"BlanksAround", "  42\t ", kPoint, 42.0},
        ParseCase{"Exponent", "1.5E+308", kPoint, 1.5e308},
        ParseCase{"LowerCaseNegativeExponent", "25e-1", kPoint, 2.5},
        ParseCase{"CommaWhenLocaleUsesIt", "2,5", kComma, 2.5},
        ParseCase{"PointStillReadWithCommaLocale", "2.5", kComma, 2.5},
        ParseCase{"LargestDouble", "1.7976931348623157e308", kPoint, kMax},
        ParseCase{"SubnormalKeptExactly", "1e-310", kPoint, 1e-310},
        ParseCase{"SmallestSubnormal", "4.9406564584124654e-324", kPoint, kSmallestSubnormal},
        ParseCase{"BelowSubnormalIsZero", "1e-400", kPoint, 0.0},
        ParseCase{"BelowSubnormalKeepsSign", "-1e-400", kPoint, -0.0},
        ParseCase{"TinyByPosition", "0." + std::string(400, '0') + "1", kPoint, 0.0},
        ParseCase{"HugeExponentDigitsUnderflow", "1e-99999999999999999999", kPoint, 0.0},
        // No number:
        ParseCase{"Empty", "", kPoint, std::nullopt},
        ParseCase{"OnlyBlanks", "   ", kPoint, std::nullopt},
        ParseCase{"OnlySign", "-", kPoint, std::nullopt},
        ParseCase{"OnlySeparator", ".", kPoint, std::nullopt},
        ParseCase{"TwoSeparators", "1.2.3", kPoint, std::nullopt},
        ParseCase{"DigitGrouping", "1,000", kPoint, std::nullopt},
        ParseCase{"GroupingWithCommaLocale", "1.000,5", kComma, std::nullopt},
        ParseCase{"TrailingGarbage", "12abc", kPoint, std::nullopt},
        ParseCase{"BlankInside", "1 2", kPoint, std::nullopt},
        ParseCase{"ExponentWithoutDigits", "1e", kPoint, std::nullopt},
        ParseCase{"ExponentSignWithoutDigits", "1e+", kPoint, std::nullopt},
        ParseCase{"Infinity", "inf", kPoint, std::nullopt},
        ParseCase{"NotANumber", "nan", kPoint, std::nullopt},
        ParseCase{"Hex", "0x10", kPoint, std::nullopt},
        ParseCase{"DoubleSign", "--1", kPoint, std::nullopt},
        ParseCase{"BeyondLargestDouble", "1e309", kPoint, std::nullopt},
        ParseCase{"RoundedLargestDouble", "1.79769313486232E+308", kPoint, std::nullopt},
        ParseCase{"HugeExponentDigitsOverflow", "1e99999999999999999999", kPoint, std::nullopt},
        ParseCase{"CommaNotReadWithPointLocale", "2,5", kPoint, std::nullopt}),
    CaseName{});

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
    EXPECT_EQ(formatNumber(c.value, c.format), c.expected);
}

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
    for (const double value : {1.0 / 3.0, 6.02214076e23, -9.87654321e-150, 123456.789, 1e-310,
                               1.7e308, 4.9406564584124654e-324}) {
        for (const NumberFormat format : {kPoint, kComma}) {
            const std::string text = formatNumber(value, format);
            const std::optional<double> back = parseNumber(text, format);
            ASSERT_TRUE(back.has_value()) << text;
            EXPECT_NEAR(*back, value, std::abs(value) * 5e-15) << text;
        }
    }
}

}  // namespace
