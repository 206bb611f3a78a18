/*
 * Checks the UTF-16LE to UTF-8 conversions and the count of UTF-16 code units, each as a table of
 * named cases run by one parameterized test. The strict conversion gives either the whole UTF-8
 * text or a Utf16Error with the byte offset of the first unit that does not decode. The replacing
 * conversion writes U+FFFD for each lone surrogate, drops a last odd byte and does not report an
 * error. The length count reads UTF-8 bytes and counts the UTF-16 units they need.
 */
#include "runtime/core/registry/utf16.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <variant>

#include "tests/casename.h"

namespace {

using corvane::Utf16Error;
using namespace std::string_literals;

struct Case {
    const char* name;
    std::string utf16le;
    // The Utf16Error's number is a byte offset into the input: in LoneLowSurrogate the low
    // surrogate starts at byte 2, so the case expects Utf16Error{2}.
    std::variant<std::string, Utf16Error> expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Utf16ToUtf8 : public testing::TestWithParam<Case> {};

TEST_P(Utf16ToUtf8, GivesEachCharacterOrTheFirstPlaceThatIsNotUtf16) {
    EXPECT_EQ(corvane::utf8FromUtf16Le(GetParam().utf16le), GetParam().expected);
}

// HalfASurrogatePair expects offset 0 rather than 2: the high surrogate at byte 0 has no whole
// unit after it to pair with, and it comes before the trailing odd byte.
INSTANTIATE_TEST_SUITE_P(
    Units, Utf16ToUtf8,
    testing::Values(
        Case{"Empty", "", std::string()},
        // NULs are characters like any other: a text's terminating NUL stays one zero byte.
        Case{"AsciiAndNul", "A\0\0\0"s, "A\0"s},
        // The last of each UTF-8 length, and the first that needs a surrogate pair.
        Case{"TwoBytes", "\xFF\x07"s, "\xDF\xBF"s},
        Case{"ThreeBytes", "\xAC\x20\xFF\xFF"s, "\xE2\x82\xAC\xEF\xBF\xBF"s},
        Case{"SurrogatePair", "\x00\xD8\x00\xDC"s, "\xF0\x90\x80\x80"s},
        Case{"HighestCharacter", "\xFF\xDB\xFF\xDF"s, "\xF4\x8F\xBF\xBF"s},
        Case{"LoneLowSurrogate", "A\0\x00\xDC"s, Utf16Error{2}},
        Case{"HighSurrogateAtTheEnd", "A\0\x00\xD8"s, Utf16Error{2}},
        Case{"HighSurrogateBeforeACharacter",
             "\x00\xD8"
             "A\0"s,
             Utf16Error{0}},
        Case{"TwoHighSurrogates", "\x00\xD8\x00\xD8\x00\xDC"s, Utf16Error{0}},
        Case{"OddByteCount", "A\0B"s, Utf16Error{2}},
        Case{"HalfASurrogatePair", "\x00\xD8\x00"s, Utf16Error{0}}),
    CaseName{});

// What Windows' 8-bit query makes of a text value's bytes: each lone surrogate becomes U+FFFD
// and a last odd byte is dropped, and the rest reads as it would anyway.
struct ReplacingCase {
    const char* name;
    std::string utf16le;
    std::string expected;
};

void PrintTo(const ReplacingCase& c, std::ostream* os) { *os << c.name; }

class Utf16ToUtf8Replacing : public testing::TestWithParam<ReplacingCase> {};

TEST_P(Utf16ToUtf8Replacing, KeepsEveryCharacterAndReplacesWhatIsNotUtf16) {
    EXPECT_EQ(corvane::utf8FromUtf16LeReplacing(GetParam().utf16le), GetParam().expected);
}

// The UTF-8 bytes of U+FFFD, which the replacing conversion writes for each unit it cannot decode.
const std::string kReplacement = "\xEF\xBF\xBD";

// TwoHighSurrogatesThenALow replaces only the first high surrogate, because the second pairs with
// the low one after it and becomes one four-byte character.
INSTANTIATE_TEST_SUITE_P(
    Units, Utf16ToUtf8Replacing,
    testing::Values(ReplacingCase{"Valid", "A\0\x00\xD8\x00\xDC\0\0"s, "A\xF0\x90\x80\x80\0"s},
                    ReplacingCase{"LoneLowSurrogate",
                                  "A\0\x00\xDC"
                                  "B\0"s,
                                  "A" + kReplacement + "B"},
                    ReplacingCase{"HighSurrogateBeforeACharacter",
                                  "\x00\xD8"
                                  "A\0"s,
                                  kReplacement + "A"},
                    ReplacingCase{"TwoHighSurrogatesThenALow", "\x00\xD8\x00\xD8\x00\xDC"s,
                                  kReplacement + "\xF0\x90\x80\x80"},
                    ReplacingCase{"OddByteCount", "A\0B"s, "A"},
                    ReplacingCase{"HalfASurrogatePair", "\x00\xD8\x00"s, kReplacement}),
    CaseName{});

// Windows' limits on names count UTF-16 code units.
struct LengthCase {
    const char* name;
    std::string text;
    std::size_t units;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class Utf16Length : public testing::TestWithParam<LengthCase> {};

TEST_P(Utf16Length, CountsTheCodeUnitsThatWindowsCounts) {
    EXPECT_EQ(corvane::utf16Length(GetParam().text), GetParam().units);
}

// An invalid sequence counts one unit per byte, so CutShortSequence's two bytes count 2 and
// BeyondU10FFFF's four bytes count 4. A valid four-byte character counts 2 because it becomes a
// surrogate pair.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf16Length,
    testing::Values(LengthCase{"Empty", "", 0}, LengthCase{"Ascii", "abc", 3},
                    LengthCase{"TwoByteCharacter", "\xC3\xA9t\xC3\xA9", 3},
                    LengthCase{"ThreeByteCharacter", "\xE6\xBC\xA2", 1},
                    LengthCase{"BeyondTheBmpIsAPair", "\xF0\x9F\x98\x80", 2},
                    // Bytes that are no UTF-8 are a single-byte code page's characters.
                    LengthCase{"EightBitText", "\xE9t\xE9", 3},
                    LengthCase{"CutShortSequence", "\xE6\xBC", 2},
                    LengthCase{"OverlongForm", "\xC0\xAF", 2},
                    LengthCase{"EncodedSurrogate", "\xED\xA0\x80", 3},
                    LengthCase{"BeyondU10FFFF", "\xF4\x90\x80\x80", 4}),
    CaseName{});

}  // namespace
