#include "about/getkeyvalue.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/registry/registryfile.h"
#include "tests/casename.h"
#include "tests/fixtures.h"

namespace {

using corvane::GetKeyValue;
using corvane::kFalse;
using corvane::kTrue;
using corvane::registry::kHKeyLocalMachine;
using corvane::registry::RegistryError;
using testing_support::RecordingRegistry;
using testing_support::regFile;
using testing_support::TempFolder;

constexpr const char* kKey = "SOFTWARE\\Maker\\Tool";

// A byte list of a registry file: n bytes of the given value.
std::string hexBytes(std::size_t n, const char* byte) {
    std::string list;
    for (std::size_t i = 0; i < n; ++i) {
        list += (i == 0 ? "" : ",");
        list += byte;
    }
    return list;
}

// A registry file written by the test, with the given value lines in the key kKey.
class ValueReader : public testing::Test {
protected:
    RecordingRegistry& registryWith(const std::string& valueLines) {
        const auto file = folder.write(
            "test.reg", regFile("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Maker\\Tool]\n" + valueLines));
        m_registry.emplace(file);
        return *m_registry;
    }

    // Every open asked for reading rights only, and each opened handle, or the 0 of a failed
    // open, was closed exactly once.
    static void expectClosedOnce(const RecordingRegistry& registry) {
        for (const std::uint32_t access : registry.accessAsked) {
            EXPECT_EQ(access, corvane::registry::kKeyRead);
        }
        const std::vector<corvane::registry::Key> expected =
            registry.handles.empty() ? std::vector<corvane::registry::Key>{0} : registry.handles;
        EXPECT_EQ(registry.closed, expected);
    }

    TempFolder folder;

private:
    std::optional<RecordingRegistry> m_registry;
};

struct ReadCase {
    const char* name;
    std::string valueLines;  // in the key kKey
    std::string keyName;
    std::string valueName;
    std::int16_t result;
    std::string keyVal;  // after the call; it goes in as "before"
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class Read : public ValueReader, public testing::WithParamInterface<ReadCase> {};

TEST_P(Read, GivesTheResultAndTextAndClosesTheKey) {
    const ReadCase& c = GetParam();
    RecordingRegistry& registry = registryWith(c.valueLines);
    std::string keyVal = "before";
    const corvane::registry::Functions functions = registry.functions();
    EXPECT_EQ(GetKeyValue(functions, kHKeyLocalMachine, c.keyName, c.valueName, keyVal), c.result);
    EXPECT_EQ(keyVal, c.keyVal);
    expectClosedOnce(registry);
}

const std::string k1023(1023, 'x');
const std::string k1024(1024, 'x');

INSTANTIATE_TEST_SUITE_P(
    Values, Read,
    testing::Values(
        ReadCase{"MissingKey", "", "SOFTWARE\\Maker\\None", "PATH", kFalse, ""},
        ReadCase{"MissingValue", "\"Other\"=\"x\"\n", kKey, "PATH", kFalse, ""},
        ReadCase{"TextLosesItsNul", "\"PATH\"=\"C:\\\\Tools\\\\msinfo32.exe\"\n", kKey, "PATH",
                 kTrue, "C:\\Tools\\msinfo32.exe"},
        ReadCase{"TextWithoutNulComesBackWhole", "\"PATH\"=hex(1):41,00,42,00\n", kKey, "PATH",
                 kTrue, "AB"},
        ReadCase{"OnlyOneOfTwoNulsGoes", "\"PATH\"=hex(1):41,00,00,00,00,00\n", kKey, "PATH", kTrue,
                 std::string("A\0", 2)},
        ReadCase{"OnlyTheNulGivesEmptyText", "\"PATH\"=\"\"\n", kKey, "PATH", kTrue, ""},
        ReadCase{"NamesIgnoreCase", "\"Path\"=\"p\"\n", "software\\maker\\TOOL", "PATH", kTrue,
                 "p"},
        ReadCase{"DefaultValue", "@=\"d\"\n", kKey, "", kTrue, "d"},
        ReadCase{"TextFillingTheBuffer", "\"PATH\"=\"" + k1023 + "\"\n", kKey, "PATH", kTrue,
                 k1023},
        ReadCase{"BytesFillingTheBuffer", "\"PATH\"=hex(1):" + hexBytes(1024, "78,00") + "\n", kKey,
                 "PATH", kTrue, k1024},
        ReadCase{"OneByteOverTheBuffer", "\"PATH\"=\"" + k1024 + "\"\n", kKey, "PATH", kFalse, ""},
        // A number's last byte, its highest, goes when it is 0; each kept byte gives two digits.
        ReadCase{"NumberA05", "\"N\"=dword:00000a05\n", kKey, "N", kTrue, "&h000A05"},
        ReadCase{"NumberZero", "\"N\"=dword:00000000\n", kKey, "N", kTrue, "&h000000"},
        ReadCase{"NumberWithHighByte", "\"N\"=dword:80ff0001\n", kKey, "N", kTrue, "&h80FF0001"},
        ReadCase{"NumberZeroInTheMiddle", "\"N\"=dword:00ff0000\n", kKey, "N", kTrue, "&hFF0000"},
        ReadCase{"ExpandableTextLeavesKeyVal", "\"PATH\"=hex(2):43,00,3a,00,00,00\n", kKey, "PATH",
                 kTrue, "before"},
        ReadCase{"BinaryLeavesKeyVal", "\"PATH\"=hex:01,02\n", kKey, "PATH", kTrue, "before"},
        ReadCase{"MultiTextLeavesKeyVal", "\"PATH\"=hex(7):41,00,00,00,00,00\n", kKey, "PATH",
                 kTrue, "before"}),
    CaseName{});

struct NoDataCase {
    const char* name;
    const char* valueLine;
};

void PrintTo(const NoDataCase& c, std::ostream* os) { *os << c.name; }

class NoData : public ValueReader, public testing::WithParamInterface<NoDataCase> {};

TEST_P(NoData, RaisesAnErrorKeepsKeyValAndClosesTheKey) {
    RecordingRegistry& registry = registryWith(GetParam().valueLine);
    std::string keyVal = "before";
    const corvane::registry::Functions functions = registry.functions();
    EXPECT_THROW(GetKeyValue(functions, kHKeyLocalMachine, kKey, "V", keyVal), RegistryError);
    EXPECT_EQ(keyVal, "before");
    expectClosedOnce(registry);
}

INSTANTIATE_TEST_SUITE_P(OfAnyType, NoData,
                         testing::Values(NoDataCase{"Text", "\"V\"=hex(1):\n"},
                                         NoDataCase{"Number", "\"V\"=hex(4):\n"},
                                         NoDataCase{"Binary", "\"V\"=hex:\n"},
                                         NoDataCase{"TypeZero", "\"V\"=hex(0):\n"}),
                         CaseName{});

TEST_F(ValueReader, ANumberReplacesWhateverKeyValHeld) {
    RecordingRegistry& registry = registryWith("\"N\"=dword:7\n");
    std::string keyVal = "a long text that was there before the call";
    EXPECT_EQ(GetKeyValue(registry.functions(), kHKeyLocalMachine, kKey, "N", keyVal), kTrue);
    EXPECT_EQ(keyVal, "&h000007");
}

// The registry refuses every open that asks for a right to change the key, as Windows does for
// an account that may only read machine settings; the reader asks for reading rights alone.
TEST_F(ValueReader, AKeyThatMayBeReadButNotChangedIsRead) {
    RecordingRegistry& registry = registryWith("\"PATH\"=\"p\"\n");
    corvane::registry::Key key = 0;
    ASSERT_EQ(registry.functions().regOpenKeyEx(kHKeyLocalMachine, kKey, 0, 0x2003F, &key),
              corvane::registry::kAccessDenied);

    std::string keyVal;
    EXPECT_EQ(GetKeyValue(registry.functions(), kHKeyLocalMachine, kKey, "PATH", keyVal), kTrue);
    EXPECT_EQ(keyVal, "p");
    EXPECT_EQ(registry.accessAsked.back(), 0x20019U);
}

// A registry whose value claims 4 GiB and ten bytes, answered by the registry file's own size
// rule: cut to 32 bits, the size would pass for ten bytes and 4 GiB would be copied into the
// reader's 1024. The value is too long to read, and the fake records whether a copy was allowed.
TEST(ValueReaderSizes, AValueOverFourGiBIsTooLongAndNothingIsCopied) {
    using namespace corvane::registry;
    bool copyAllowed = false;
    const Functions huge{
        [](Key, const char*, std::uint32_t, std::uint32_t, Key* result) {
            *result = 0x10;
            return kSuccess;
        },
        [&copyAllowed](Key, const char*, std::uint32_t*, std::uint32_t* type, unsigned char* data,
                       std::uint32_t* byteCount) {
            *type = kRegSz;
            const Status status = dataSizeAnswer((std::size_t{1} << 32U) + 10, data, byteCount);
            copyAllowed = copyAllowed || (status == kSuccess && data != nullptr);
            return status;
        },
        [](Key) { return kSuccess; },
    };
    std::string keyVal = "before";
    EXPECT_EQ(GetKeyValue(huge, kHKeyLocalMachine, kKey, "PATH", keyVal), kFalse);
    EXPECT_EQ(keyVal, "");
    EXPECT_FALSE(copyAllowed);
}

TEST(ValueReaderBinding, AnErrorOfTheRegistryReachesTheCaller) {
    const corvane::registry::Functions unbound{
        [](auto...) -> corvane::registry::Status { throw RegistryError("cannot bind"); },
        [](auto...) -> corvane::registry::Status { throw RegistryError("cannot bind"); },
        [](auto...) -> corvane::registry::Status { throw RegistryError("cannot bind"); },
    };
    std::string keyVal = "before";
    EXPECT_THROW(GetKeyValue(unbound, kHKeyLocalMachine, kKey, "PATH", keyVal), RegistryError);
    EXPECT_EQ(keyVal, "before");
}

}  // namespace
