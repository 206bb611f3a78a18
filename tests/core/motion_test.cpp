/*
 * Tests the motion calculators, which take number texts and an optional NumberFormat and return a
 * CalcResult: either the result text or a Failure. A Failure carries a cause, the quantity at
 * fault and, for some causes, a separator. Every two-text calculator goes through one
 * parameterised fixture by way of a TwoTextOperation wrapper, and expectOutcome compares either
 * the text or the Failure. The tables fix which text each calculator converts first, so a row with
 * both texts bad names that one. CalcKm, which reads the miles text the distance calculator
 * writes, has its own table and chained tests. A last table pins describe's wording for each
 * cause.
 */
#include "calculators/motion.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>

#include "tests/casename.h"

namespace {

using corvane::CalcResult;
using corvane::Cause;
using corvane::Failure;
using corvane::NumberFormat;
using corvane::Quantity;

using TwoTextOperation = std::function<CalcResult(std::string_view, std::string_view)>;

// One row: the calculator to call, its two texts in parameter order, and the outcome expected.
struct Case {
    const char* name;
    // Wraps the calculator so that rows for different calculators and formats share one fixture.
    TwoTextOperation operation;
    std::string first;
    std::string second;
    // The result text, or the failure with its cause.
    std::variant<std::string, Failure> expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Takes either the expected result text or the expected Failure.
void expectOutcome(const CalcResult& got, const std::variant<std::string, Failure>& expected) {
    if (const auto* text = std::get_if<std::string>(&expected)) {
        // ASSERT stops the test before value() is read from a failed result. On a mismatch it
        // prints describe() of the unexpected failure.
        ASSERT_TRUE(got.ok()) << corvane::describe(got.failure());
        EXPECT_EQ(got.value(), *text);
    } else {
        // On a wrong success, the message prints the text that was produced instead of the
        // failure.
        ASSERT_FALSE(got.ok()) << got.value();
        EXPECT_EQ(got.failure(), std::get<Failure>(expected));
    }
}

class Calculation : public testing::TestWithParam<Case> {};

TEST_P(Calculation, GivesResultTextOrCause) {
    const Case& c = GetParam();
    // The first row text goes in as the calculator's first argument, for example the speed for
    // distance and the distance for time.
    expectOutcome(c.operation(c.first, c.second), c.expected);
}

// These call the two-argument form; its failures carry '.' in the tables, as tooLarge(…, '.')
// shows.
const TwoTextOperation distance = [](auto a, auto b) { return corvane::CalcDistance(a, b); };
const TwoTextOperation timeOp = [](auto a, auto b) { return corvane::CalcTime(a, b); };
const TwoTextOperation speed = [](auto a, auto b) { return corvane::CalcSpeed(a, b); };
const TwoTextOperation accel = [](auto a, auto b) { return corvane::CalcAcceleration(a, b); };

// A format whose separator is ','. It reads "1,5" and writes results such as "2,5".
constexpr NumberFormat kComma{','};
// Same calculators under the comma format, for the Separators table.
const TwoTextOperation distanceComma = [](auto a, auto b) {
    return corvane::CalcDistance(a, b, kComma);
};
const TwoTextOperation timeComma = [](auto a, auto b) { return corvane::CalcTime(a, b, kComma); };

// The texts could not be read as a number at all.
Failure notNumber(Quantity q) { return {Cause::NotANumber, q}; }
// The separator stored is the one the format expects and the user should type, not the one found.
// For example, "1.500" under kComma gives otherSeparator(Speed, ',').
Failure otherSeparator(Quantity q, char separatorToUse) {
    return {Cause::OtherSeparator, q, separatorToUse};
}
// The separator is the one describe uses to write the largest figure: "1.8E+308" under '.',
// "1,8E+308" under ','.
Failure tooLarge(Quantity q, char separator) { return {Cause::TooLarge, q, separator}; }
// The result of 0 over 0; it names no quantity.
const Failure kInvalid{Cause::InvalidOperation};
// The result is beyond the double range; it names no quantity.
const Failure kOverflow{Cause::Overflow};
// Overflow of the km step, told apart from the calculators' overflow by its quantity.
const Failure kKmOverflow{Cause::Overflow, Quantity::Kilometres};
// A non-zero value over a zero divisor, including "-0" and a divisor so tiny that it reads as
// zero; it names the divisor.
Failure divByZero(Quantity q) { return {Cause::DivisionByZero, q}; }

// CalcDistance(speed, time): the time text is converted first.
INSTANTIATE_TEST_SUITE_P(
    Distance, Calculation,
    testing::Values(Case{"SixtyForSevenHours", distance, "60", "7", "420"},
                    Case{"BothEmptyFailsAtTime", distance, "", "", notNumber(Quantity::Time)},
                    Case{"EmptySpeed", distance, "", "7", notNumber(Quantity::Speed)},
                    Case{"BadBothFailsAtTime", distance, "fast", "long", notNumber(Quantity::Time)},
                    Case{"ZeroSpeed", distance, "0", "7", "0"},
                    Case{"NegativeTime", distance, "60", "-7", "-420"},
                    Case{"TwoNegatives", distance, "-60", "-7", "420"},
                    Case{"NegativeZeroProduct", distance, "-0", "5", "0"},
                    Case{"Overflow", distance, "1e200", "1e200", kOverflow},
                    Case{"SpeedTooLarge", distance, "1e400", "7", tooLarge(Quantity::Speed, '.')},
                    Case{"NegativeTimeTooLarge", distance, "60", "-1e400",
                         tooLarge(Quantity::Time, '.')},
                    Case{"TimeTooLargeReportedBeforeWordSpeed", distance, "fast", "1e400",
                         tooLarge(Quantity::Time, '.')},
                    Case{"UnderflowIsZero", distance, "1e-200", "1e-200", "0"},
                    Case{"TinyTimeIsZero", distance, "60", "1e-400", "0"},
                    Case{"SubnormalProduct", distance, "1e-310", "1", "1E-310"},
                    Case{"HalfAnHour", distance, "60", "0.5", "30"}),
    CaseName{});

// CalcTime(distance, speed): the distance text is converted first; speed is the divisor.
INSTANTIATE_TEST_SUITE_P(
    Time, Calculation,
    testing::Values(
        Case{"HundredFiftyAtSixty", timeOp, "150", "60", "2.5"},
        Case{"BothEmptyFailsAtDistance", timeOp, "", "", notNumber(Quantity::Distance)},
        Case{"EmptySpeed", timeOp, "150", "", notNumber(Quantity::Speed)},
        Case{"ZeroDistance", timeOp, "0", "50", "0"},
        Case{"ZeroOverZero", timeOp, "0", "0", kInvalid},
        Case{"NonZeroOverZero", timeOp, "100", "0", divByZero(Quantity::Speed)},
        Case{"NegativeOverNegativeZero", timeOp, "-100", "-0", divByZero(Quantity::Speed)},
        Case{"NegativeDistance", timeOp, "-100", "50", "-2"},
        Case{"NegativeSpeed", timeOp, "100", "-50", "-2"},
        Case{"TwoNegatives", timeOp, "-100", "-50", "2"},
        Case{"ZeroOverNegativeIsZero", timeOp, "0", "-50", "0"},
        Case{"Overflow", timeOp, "1e300", "1e-300", kOverflow},
        Case{"DistanceTooLarge", timeOp, "1e400", "60", tooLarge(Quantity::Distance, '.')},
        Case{"NegativeSpeedTooLarge", timeOp, "150", "-1e400", tooLarge(Quantity::Speed, '.')},
        Case{"TinySpeedIsZeroDivisor", timeOp, "150", "1e-400", divByZero(Quantity::Speed)},
        Case{"UnderflowIsZero", timeOp, "1e-300", "1e300", "0"},
        Case{"SubnormalOverOne", timeOp, "1e-310", "1", "1E-310"}),
    CaseName{});

// CalcSpeed(distance, time): the distance text is converted first; time is the divisor.
INSTANTIATE_TEST_SUITE_P(
    Speed, Calculation,
    testing::Values(Case{"HundredTwentyInTwoHours", speed, "120", "2", "60"},
                    Case{"TenInFourHours", speed, "10", "4", "2.5"},
                    Case{"BothEmptyFailsAtDistance", speed, "", "", notNumber(Quantity::Distance)},
                    Case{"EmptyTime", speed, "120", "", notNumber(Quantity::Time)},
                    Case{"ZeroOverZero", speed, "0", "0", kInvalid},
                    Case{"NonZeroOverZero", speed, "100", "0", divByZero(Quantity::Time)},
                    Case{"NegativeTime", speed, "100", "-2", "-50"},
                    Case{"Overflow", speed, "1e300", "1e-300", kOverflow},
                    Case{"NegativeDistanceTooLarge", speed, "-1e400", "2",
                         tooLarge(Quantity::Distance, '.')},
                    Case{"TimeTooLarge", speed, "100", "1e400", tooLarge(Quantity::Time, '.')},
                    Case{"UnderflowIsZero", speed, "1e-300", "1e300", "0"}),
    CaseName{});

// CalcAcceleration(speed, time): the speed text is converted first; time is the divisor.
INSTANTIATE_TEST_SUITE_P(
    Acceleration, Calculation,
    testing::Values(Case{"HundredOverEight", accel, "100", "8", "12.5"},
                    Case{"SixtyOverFour", accel, "60", "4", "15"},
                    Case{"OneThird", accel, "1", "3", "0.333333333333333"},
                    Case{"BothEmptyFailsAtSpeed", accel, "", "", notNumber(Quantity::Speed)},
                    Case{"EmptyTime", accel, "100", "", notNumber(Quantity::Time)},
                    Case{"ZeroOverZero", accel, "0", "0", kInvalid},
                    Case{"NonZeroOverNegativeZero", accel, "100", "-0", divByZero(Quantity::Time)},
                    Case{"NegativeOverNegative", accel, "-100", "-8", "12.5"},
                    Case{"Overflow", accel, "1e300", "1e-300", kOverflow},
                    Case{"SpeedTooLarge", accel, "1e400", "8", tooLarge(Quantity::Speed, '.')},
                    Case{"WordSpeedReportedBeforeTooLargeTime", accel, "fast", "-1e400",
                         notNumber(Quantity::Speed)},
                    Case{"SubnormalOverOne", accel, "1e-310", "1", "1E-310"}),
    CaseName{});

// A text written with the other separator fails with that cause, in the same order of the texts
// as any other failure, and carries the separator that the user should write.
INSTANTIATE_TEST_SUITE_P(
    Separators, Calculation,
    testing::Values(Case{"CommaDecimalsUnderComma", distanceComma, "1,5", "2", "3"},
                    Case{"QuotientWrittenWithComma", timeComma, "10", "4", "2,5"},
                    Case{"PointThousandsUnderComma", distanceComma, "1.500", "1",
                         otherSeparator(Quantity::Speed, ',')},
                    Case{"PointTimeReportedBeforeWordSpeed", distanceComma, "fast", "0.5",
                         otherSeparator(Quantity::Time, ',')},
                    Case{"WordTimeReportedBeforePointSpeed", distanceComma, "1.5", "long",
                         notNumber(Quantity::Time)},
                    Case{"CommaDistanceUnderPoint", timeOp, "1,5", "2",
                         otherSeparator(Quantity::Distance, '.')},
                    Case{"CommaThousandsDivisorUnderPoint", speed, "10", "1,000",
                         otherSeparator(Quantity::Time, '.')},
                    // Too large however it is read, the figure is first of all written with
                    // the wrong separator.
                    Case{"CommaMantissaTooLargeUnderPoint", distance, "1,5e400", "7",
                         otherSeparator(Quantity::Speed, '.')},
                    Case{"PointMantissaTooLargeUnderComma", distanceComma, "1.5e400", "7",
                         otherSeparator(Quantity::Speed, ',')},
                    // A figure too large is told with the largest figure written as the locale
                    // writes it.
                    Case{"SpeedTooLargeUnderComma", distanceComma, "1e400", "0,5",
                         tooLarge(Quantity::Speed, ',')},
                    Case{"NegativeDistanceTooLargeUnderComma", timeComma, "-1e400", "4",
                         tooLarge(Quantity::Distance, ',')},
                    Case{"CommaMantissaTooLargeUnderComma", timeComma, "10", "2,5e400",
                         tooLarge(Quantity::Speed, ',')}),
    CaseName{});

// A single miles text, as the distance calculator would write it.
struct KmCase {
    const char* name;
    std::string miles;
    std::variant<std::string, Failure> expected;
};

void PrintTo(const KmCase& c, std::ostream* os) { *os << c.name; }

class Kilometres : public testing::TestWithParam<KmCase> {};

TEST_P(Kilometres, FromTheDistanceText) {
    // Uses the point format.
    expectOutcome(corvane::CalcKm(GetParam().miles), GetParam().expected);
}

// The factor is 1.609344, as the OneMile row gives. Examples: 420 × 1.609344 = 675.92448. 1.5E+308
// × 1.609344 ≈ 2.4E+308 passes the largest double and is a km overflow. "1.79769313486232E+308"
// rounds above the largest double, so it fails as a miles read-back, not as too large.
INSTANTIATE_TEST_SUITE_P(
    Km, Kilometres,
    testing::Values(KmCase{"FourHundredTwentyMiles", "420", "675.92448"},
                    KmCase{"OneMile", "1", "1.609344"},
                    KmCase{"NegativeMiles", "-420", "-675.92448"}, KmCase{"ZeroMiles", "0", "0"},
                    KmCase{"OverflowPastMaxOverFactor", "1.5E+308", kKmOverflow},
                    KmCase{"NegativeOverflow", "-1.5E+308", kKmOverflow},
                    KmCase{"ShownDistanceBeyondRange", "1.79769313486232E+308",
                           notNumber(Quantity::Miles)},
                    KmCase{"EmptyMiles", "", notNumber(Quantity::Miles)},
                    KmCase{"MilesBeyondRangeAreNotReadBack", "1e400", notNumber(Quantity::Miles)}),
    CaseName{});

// The km figure follows the distance as written, so a largest-double product writes miles
// that cannot be read back: the miles text is a result, the km step then fails on it.
TEST(DistanceThenKm, LargestProductShowsMilesButNoKm) {
    // The largest double times 1 stays in range, but its 15-digit text rounds up past the largest
    // double.
    const CalcResult miles = corvane::CalcDistance("1.7976931348623157e308", "1");
    ASSERT_TRUE(miles.ok());
    EXPECT_EQ(miles.value(), "1.79769313486232E+308");
    // So the km step rejects the program's own miles text with the read-back failure.
    EXPECT_EQ(corvane::CalcKm(miles.value()).failure(), notNumber(Quantity::Miles));
}

TEST(DistanceThenKm, CommaLocaleReadsAndWritesComma) {
    // 60 × 0,5 = 30 under the comma format.
    const CalcResult miles = corvane::CalcDistance("60", "0,5", kComma);
    ASSERT_TRUE(miles.ok());
    EXPECT_EQ(miles.value(), "30");
    // 30 × 1.609344 = 48.28032, written with the format's comma.
    EXPECT_EQ(corvane::CalcKm(miles.value(), kComma).value(), "48,28032");
}

// The miles text is the program's own, so whatever keeps it from being read back is told as the
// read-back failure, not as a hint to the user about how to type.
TEST(DistanceThenKm, MilesWithTheOtherSeparatorAreNotReadBack) {
    // For a user text, "1.5" under kComma would give OtherSeparator. CalcKm reports it as
    // NotANumber for Miles instead.
    EXPECT_EQ(corvane::CalcKm("1.5", kComma).failure(), notNumber(Quantity::Miles));
}

// A Failure with the exact sentence describe must give for it.
struct MessageCase {
    const char* name;
    Failure failure;
    std::string expected;
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class FailureMessage : public testing::TestWithParam<MessageCase> {};

TEST_P(FailureMessage, NamesTheCauseInWords) {
    // The sentence names the quantity. For OtherSeparator it gives an example in the separator to
    // use; for TooLarge it writes the limit with the Failure's separator.
    EXPECT_EQ(corvane::describe(GetParam().failure), GetParam().expected);
}

// DivisionByZero names the divisor's quantity ("the speed is 0"). The Overflow and
// InvalidOperation sentences stand without one, except for the km overflow.
INSTANTIATE_TEST_SUITE_P(
    Causes, FailureMessage,
    testing::Values(
        MessageCase{"TimeNotNumber", notNumber(Quantity::Time), "The time is not a number."},
        MessageCase{"SpeedNotNumber", notNumber(Quantity::Speed), "The speed is not a number."},
        MessageCase{"SpeedWithPointUnderComma", otherSeparator(Quantity::Speed, ','),
                    "The speed is not a number: write it with a decimal comma and no thousands "
                    "separators, as in 1500,5."},
        MessageCase{"TimeWithCommaUnderPoint", otherSeparator(Quantity::Time, '.'),
                    "The time is not a number: write it with a decimal point and no thousands "
                    "separators, as in 1500.5."},
        MessageCase{"SpeedTooLarge", tooLarge(Quantity::Speed, '.'),
                    "The speed is too large: a figure can be at most about 1.8E+308."},
        MessageCase{"TimeTooLargeUnderComma", tooLarge(Quantity::Time, ','),
                    "The time is too large: a figure can be at most about 1,8E+308."},
        MessageCase{"DistanceTooLarge", tooLarge(Quantity::Distance, '.'),
                    "The distance is too large: a figure can be at most about 1.8E+308."},
        MessageCase{"MilesNotReadBack", notNumber(Quantity::Miles),
                    "The distance in miles cannot be read back as a number, so the distance in "
                    "km cannot be worked out."},
        MessageCase{"Invalid", kInvalid, "Invalid operation: zero divided by zero has no result."},
        MessageCase{"DivisionByZero", divByZero(Quantity::Speed),
                    "Division by zero: the speed is 0."},
        MessageCase{"Overflow", kOverflow, "Overflow: the result is too large for a number."},
        MessageCase{"KmOverflow", kKmOverflow,
                    "Overflow: the distance in km is too large for a number."}),
    CaseName{});

}  // namespace
