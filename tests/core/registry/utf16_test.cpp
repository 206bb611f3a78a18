#include "runtime/core/registry/utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "tests/casename.h"

namespace {

using corvane::Utf16Error;
using namespace std::string_literals;

struct Case {
    const char* name;
    std::string utf16le;
    std::variant<std::string, Utf16Error> expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Utf16ToUtf8 : public testing::TestWithParam<Case> {};

TEST_P(Utf16ToUtf8, GivesEachCharacterOrTheFirstPlaceThatIsNotUtf16) {
    EXPECT_EQ(corvane::utf8FromUtf16Le(GetParam().utf16le), GetParam().expected);
}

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

}  // namespace
