// GetKeyValue against the platform's registry: Windows' own under Wine or Windows, the registry
// file elsewhere. The one table below runs on both, so every answer that the file registry gives
// is also the answer of advapi32 for the same stored bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "about/getkeyvalue.h"
#include "runtime/core/registry/asciicase.h"
#include "runtime/core/registry/registry.h"
#include "tests/casename.h"
#include "tests/core/platformregistry.h"

namespace {

using corvane::GetKeyValue;
using corvane::kFalse;
using corvane::kTrue;
namespace registry = corvane::registry;

// What KeyVal holds when GetKeyValue is called, to tell "left as passed" from "emptied".
const std::string kPassed = "as passed";

// The type code and the raw bytes stored as "Value" before the call. The bytes may hold NULs, so
// rows build them with _b or bytes().
struct Stored {
    std::uint32_t type;
    std::string data;
};

// Raises means GetKeyValue must throw registry::RegistryError. True and False are compared with
// kTrue and kFalse.
enum class Answer { True, False, Raises };

struct Case {
    const char* name;
    // The value "Value" in the fixture's key.
    Stored stored;
    Answer answer;
    // KeyVal as it must be after the call, whether the call returned or threw. kPassed means it
    // was not touched.
    std::string keyVal;
    // The name asked for, when it is not "Value".
    std::string asked = "Value";
};

// Prints only the case's name, so a failing row is named in gtest's output instead of having its
// bytes dumped.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Builds the string from a list of byte values, so 0 bytes are kept wherever they stand.
std::string bytes(std::initializer_list<unsigned char> list) { return {list.begin(), list.end()}; }

// The literal operator receives the literal's full length, so embedded and trailing "\0" survive.
// For example, "abc\0"_b has size 4, while std::string("abc\0") has size 3.
std::string operator""_b(const char* text, std::size_t size) { return {text, size}; }

class GetKeyValueOnPlatform : public testing::TestWithParam<Case> {};

TEST_P(GetKeyValueOnPlatform, AnswersAsTheTableSays) {
    const Case& c = GetParam();
    PlatformRegistry fixture;
    fixture.setValue("Value", c.stored.type, c.stored.data);
    const registry::Functions functions = fixture.functions();

    // Starting from kPassed lets the last check tell three outcomes apart: cleared (the "" of
    // False rows), set to the read text, or left alone (expandable, binary and throwing rows).
    std::string keyVal = kPassed;
    switch (c.answer) {
        case Answer::True:
        case Answer::False:
            EXPECT_EQ(GetKeyValue(functions, registry::kHKeyLocalMachine, fixture.keyPath(),
                                  c.asked, keyVal),
                      c.answer == Answer::True ? kTrue : kFalse);
            break;
        case Answer::Raises:
            EXPECT_THROW(GetKeyValue(functions, registry::kHKeyLocalMachine, fixture.keyPath(),
                                     c.asked, keyVal),
                         registry::RegistryError);
            break;
    }
    // This check also runs after a throw, so the Raises rows show that KeyVal keeps its passed
    // value when the error escapes.
    EXPECT_EQ(keyVal, c.keyVal);
}

// k1023 plus a NUL and k1024 with no NUL are both 1024 bytes, which the table treats as exactly
// filling the buffer. k1024 plus a NUL is 1025 bytes, one over, which gives False and "".
const std::string k1023(1023, 'x');
const std::string k1024(1024, 'x');

// For DWORD rows, a last byte of zero is dropped and the kept bytes are written high byte first,
// two hex digits each. Bytes 05 0A 00 00 give "&h000A05", and four zero bytes give "&h000000".
INSTANTIATE_TEST_SUITE_P(
    Values, GetKeyValueOnPlatform,
    testing::Values(
        Case{"TextLosesItsNul", Stored{registry::kRegSz, "C:\\Tools\\MSINFO32.EXE\0"_b},
             Answer::True, "C:\\Tools\\MSINFO32.EXE"},
        Case{"TextWithoutNulComesBackWhole", Stored{registry::kRegSz, "abc"}, Answer::True, "abc"},
        Case{"TextWithTwoNulsKeepsOne", Stored{registry::kRegSz, "abc\0\0"_b}, Answer::True,
             "abc\0"_b},
        Case{"TextOfOnlyItsNulIsEmpty", Stored{registry::kRegSz, "\0"_b}, Answer::True, ""},
        Case{"TextFillingTheBufferWithItsNul", Stored{registry::kRegSz, k1023 + '\0'}, Answer::True,
             k1023},
        Case{"TextFillingTheBufferWithoutNul", Stored{registry::kRegSz, k1024}, Answer::True,
             k1024},
        Case{"TextOneByteOverTheBuffer", Stored{registry::kRegSz, k1024 + '\0'}, Answer::False, ""},
        // The single-byte ANSI code page maps each byte to one character and back.
        Case{"TextWithAccentedLetter", Stored{registry::kRegSz, "Caf\xE9\0"_b}, Answer::True,
             "Caf\xE9"},
        Case{"NumberLosesItsLastZeroByte", Stored{registry::kRegDword, bytes({0x05, 0x0A, 0, 0})},
             Answer::True, "&h000A05"},
        Case{"NumberZero", Stored{registry::kRegDword, bytes({0, 0, 0, 0})}, Answer::True,
             "&h000000"},
        Case{"NumberWithHighByteKeepsAllFour",
             Stored{registry::kRegDword, bytes({0x78, 0x56, 0x34, 0x12})}, Answer::True,
             "&h12345678"},
        Case{"ExpandableTextLeavesKeyVal", Stored{registry::kRegExpandSz, "%SystemRoot%\0"_b},
             Answer::True, kPassed},
        Case{"BinaryLeavesKeyVal", Stored{registry::kRegBinary, bytes({1, 2, 3})}, Answer::True,
             kPassed},
        Case{"BinaryOneByteOverTheBuffer", Stored{registry::kRegBinary, k1024 + 'x'}, Answer::False,
             ""},
        Case{"TextWithNoDataRaises", Stored{registry::kRegSz, ""}, Answer::Raises, kPassed},
        Case{"NumberWithNoDataRaises", Stored{registry::kRegDword, ""}, Answer::Raises, kPassed},
        Case{"ValueNameIgnoresCase", Stored{registry::kRegSz, "abc\0"_b}, Answer::True, "abc",
             "VALUE"},
        Case{"MissingValue", Stored{registry::kRegSz, "abc\0"_b}, Answer::False, "", "Other"}),
    CaseName{});

// Only the key is absent here; the result matches a missing value: kFalse, with KeyVal emptied.
TEST(GetKeyValueOnPlatformKeys, MissingKeyGivesFalseAndEmptyText) {
    PlatformRegistry fixture;
    fixture.setValue("Value", registry::kRegSz, "abc"_b);
    std::string keyVal = kPassed;
    EXPECT_EQ(GetKeyValue(fixture.functions(), registry::kHKeyLocalMachine,
                          fixture.keyPath() + "\\Missing", "Value", keyVal),
              kFalse);
    EXPECT_EQ(keyVal, "");
}

// foldAsciiCase changes the case of the path's ASCII letters, yet the key is still found and read.
TEST(GetKeyValueOnPlatformKeys, KeyPathIgnoresCase) {
    PlatformRegistry fixture;
    fixture.setValue("Value", registry::kRegSz, "abc\0"_b);
    std::string keyVal = kPassed;
    EXPECT_EQ(GetKeyValue(fixture.functions(), registry::kHKeyLocalMachine,
                          corvane::foldAsciiCase(fixture.keyPath()), "Value", keyVal),
              kTrue);
    EXPECT_EQ(keyVal, "abc");
}

}  // namespace
