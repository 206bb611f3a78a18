/*
 * Checks the registry-file parser and the read-only registry it builds. Parametrised tables feed
 * registry export texts to parseRegistryFile. They compare either the type and bytes that find
 * returns for a key path and value name, or the whole FileError with its line and message. A
 * fixture, parsed afresh for each test, then drives regOpenKeyEx, regQueryValueEx and regCloseKey
 * through their status codes. The last group loads files from disk and through the
 * CORVANE_REGISTRY_FILE environment variable, checking RegistryError messages, and outside Windows
 * it checks when systemRegistry binds to its file.
 */
#include "runtime/registryfile.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "tests/casename.h"
#include "tests/registrytesting.h"

namespace {

using corvane::registry::FileError;
using corvane::registry::Key;
using corvane::registry::kHKeyLocalMachine;
using corvane::registry::RegistryError;
using corvane::registry::RegistryFile;
using corvane::registry::Value;
using testing_support::regFile;
using testing_support::ScopedEnvironment;
using testing_support::TempFolder;

// Returns the RegistryFile when the text parses. On a FileError it records a non-fatal failure
// naming the line and message and returns a default-constructed file, so the calling test goes on
// with that instead of crashing on std::get.
RegistryFile parsed(std::string_view text) {
    auto result = corvane::registry::parseRegistryFile(text);
    if (const auto* error = std::get_if<FileError>(&result)) {
        ADD_FAILURE() << "line " << error->line << ": " << error->message;
        return {};
    }
    return std::get<RegistryFile>(std::move(result));
}

// Builds a string of raw bytes from a brace list, so table entries can hold NULs and bytes above
// 127 without escapes.
std::string bytes(std::initializer_list<unsigned char> list) { return {list.begin(), list.end()}; }

// ---- What a file holds ---------------------------------------------------------------------

struct ValueCase {
    // The case's name, which PrintTo below prints in place of the whole struct.
    const char* name;
    std::string body;  // lines after the header
    // Key path below HKEY_LOCAL_MACHINE, as passed to find; an empty path is the root key itself.
    const char* key;
    // Value name passed to find; an empty name is the default value, written @ in the file.
    const char* value;
    // Expected type number and exact data bytes, NULs included.
    Value expected;
};

// gtest calls this to print a parameter, so a failure shows only the case name and not the binary
// data.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class ParsedValue : public testing::TestWithParam<ValueCase> {};

// Type and bytes are compared separately. ASSERT_NE stops the case before a missing value is
// dereferenced.
TEST_P(ParsedValue, HoldsItsTypeAndBytes) {
    const ValueCase& c = GetParam();
    const RegistryFile registry = parsed(regFile(c.body));
    const Value* value = registry.find(c.key, c.value);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->type, c.expected.type);
    EXPECT_EQ(value->data, c.expected.data);
}

// Header line of the key that most cases read. It ends in a newline so that value lines can be
// appended straight after it.
const std::string kKey = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\n";

// Worked examples: dword:00000a05 stores 05 0A 00 00, lowest byte first, and DWORD:FF pads to FF
// 00 00 00. hex: gives type 3, a text gives type 1, dword gives type 4, and hex(b) gives type 11.
// A hex(7) list continued with a trailing backslash, even before \r\n, joins to 41 00 42 00 00.
// The text "abc" becomes 4 bytes with its NUL, while hex(1):41,42 keeps exactly AB. A repeated
// value keeps the last one, and a key section given twice adds to the same key.
INSTANTIATE_TEST_SUITE_P(
    Forms, ParsedValue,
    testing::Values(
        // Windows keeps a text's terminating NUL as part of its data.
        ValueCase{"TextKeepsItsNul",
                  kKey + "\"V\"=\"abc\"\n",
                  "SOFTWARE\\Test",
                  "V",
                  {1, std::string("abc\0", 4)}},
        ValueCase{"EmptyTextIsOneNul",
                  kKey + "\"V\"=\"\"\n",
                  "SOFTWARE\\Test",
                  "V",
                  {1, std::string(1, '\0')}},
        ValueCase{"EscapedBackslashAndQuote",
                  kKey + R"("V"="C:\\a \"b\"")"
                         "\n",
                  "SOFTWARE\\Test",
                  "V",
                  {1, std::string("C:\\a \"b\"\0", 9)}},
        ValueCase{"EscapedName",
                  kKey + R"("a\\b\"c"="x")"
                         "\n",
                  "SOFTWARE\\Test",
                  "a\\b\"c",
                  {1, std::string("x\0", 2)}},
        ValueCase{"DefaultValueIsAt",
                  kKey + "@=\"d\"\n",
                  "SOFTWARE\\Test",
                  "",
                  {1, std::string("d\0", 2)}},
        ValueCase{"DwordLowestByteFirst",
                  kKey + "\"N\"=dword:00000a05\n",
                  "SOFTWARE\\Test",
                  "N",
                  {4, bytes({0x05, 0x0A, 0x00, 0x00})}},
        ValueCase{"DwordFewerDigits",
                  kKey + "\"N\"=DWORD:FF\n",
                  "SOFTWARE\\Test",
                  "N",
                  {4, bytes({0xFF, 0, 0, 0})}},
        ValueCase{"Binary",
                  kKey + "\"B\"=hex:00,ff,7A\n",
                  "SOFTWARE\\Test",
                  "B",
                  {3, bytes({0x00, 0xFF, 0x7A})}},
        ValueCase{"BinaryEmpty", kKey + "\"B\"=hex:\n", "SOFTWARE\\Test", "B", {3, ""}},
        ValueCase{"TypedBytesContinued",
                  kKey + "\"M\"=hex(7):41,00,\\\n  42,00,\\\r\n  00\n",
                  "SOFTWARE\\Test",
                  "M",
                  {7, bytes({0x41, 0, 0x42, 0, 0})}},
        ValueCase{"TypeInHex", kKey + "\"Q\"=hex(b):01\n", "SOFTWARE\\Test", "Q", {11, "\x01"}},
        ValueCase{"TextWithoutNulAsTypedBytes",
                  kKey + "\"T\"=hex(1):41,42\n",
                  "SOFTWARE\\Test",
                  "T",
                  {1, "AB"}},
        ValueCase{"NamesIgnoreCase",
                  kKey + "\"Path\"=\"x\"\n",
                  "software\\TEST",
                  "PATH",
                  {1, std::string("x\0", 2)}},
        ValueCase{"LastOfTwoWins",
                  kKey + "\"V\"=\"1\"\n\"V\"=\"2\"\n",
                  "SOFTWARE\\Test",
                  "V",
                  {1, std::string("2\0", 2)}},
        ValueCase{"CommentsAndBlankLinesSkipped",
                  "; first\n\n" + kKey + "  ; indented\n\t\n\"V\"=\"x\"\n",
                  "SOFTWARE\\Test",
                  "V",
                  {1, std::string("x\0", 2)}},
        ValueCase{"SectionsMerge",
                  kKey + "\"A\"=\"1\"\n[HKEY_LOCAL_MACHINE\\Other]\n" + kKey + "\"B\"=\"2\"\n",
                  "SOFTWARE\\Test",
                  "A",
                  {1, std::string("1\0", 2)}},
        ValueCase{"RootKeyItself",
                  "[HKEY_LOCAL_MACHINE]\n\"R\"=\"r\"\n",
                  "",
                  "R",
                  {1, std::string("r\0", 2)}},
        // Bytes above 127 pass as they are, whatever code page wrote them.
        ValueCase{"EightBitText",
                  kKey + "\"V\"=\"\xE9t\xE9\"\n",
                  "SOFTWARE\\Test",
                  "V",
                  {1, std::string("\xE9t\xE9\0", 4)}}),
    CaseName{});

// Besides the version 5.00 header, REGEDIT4 is accepted. A UTF-8 byte order mark before the
// header, spaces after it and a \r\n ending are allowed too. Neither text ends in a newline, so
// the last line needs none.
TEST(RegistryFileText, TakesTheOlderHeaderAndAByteOrderMark) {
    EXPECT_NE(parsed("REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"V\"=\"x\"").find("K", "V"), nullptr);
    EXPECT_NE(parsed("\xEF\xBB\xBFWindows Registry Editor Version 5.00  \r\n"
                     "[HKEY_LOCAL_MACHINE\\K]\n@=\"x\"")
                  .find("K", ""),
              nullptr);
}

// ---- Where a file goes wrong ---------------------------------------------------------------

struct ErrorCase {
    // Name printed for the case by PrintTo.
    const char* name;
    // Includes the header line, so it can test the header itself.
    std::string text;  // the whole file
    FileError expected;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class FileErrors : public testing::TestWithParam<ErrorCase> {};

// ASSERT first, so that std::get<FileError> is never reached when the text parsed.
TEST_P(FileErrors, NameTheirLineAndCause) {
    const ErrorCase& c = GetParam();
    const auto result = corvane::registry::parseRegistryFile(c.text);
    ASSERT_TRUE(std::holds_alternative<FileError>(result));
    EXPECT_EQ(std::get<FileError>(result), c.expected);
}

const std::string kHead = "Windows Registry Editor Version 5.00\n";
// Shared with the load test, which expects this message with the file name, line and a final
// period added.
const std::string kBadEscape = "a backslash in a text must be written \\\\, and a quote \\\"";

INSTANTIATE_TEST_SUITE_P(
    Lines, FileErrors,
    testing::Values(
        ErrorCase{"Empty",
                  "",
                  {1,
                   "the first line must be \"Windows Registry Editor Version "
                   "5.00\" or \"REGEDIT4\""}},
        ErrorCase{"WrongHeader",
                  "Windows Registry Editor Version 4.00\n",
                  {1,
                   "the first line must be \"Windows Registry Editor Version 5.00\" or "
                   "\"REGEDIT4\""}},
        ErrorCase{"Utf16",
                  std::string("\xFF\xFEW\0i\0", 6),
                  {1, "the file is in UTF-16; save it as 8-bit text"}},
        ErrorCase{"ValueBeforeKey",
                  kHead + "\n\"V\"=\"x\"\n",
                  {3, "a value comes before the first [key] line"}},
        ErrorCase{"KeyWithoutBracket",
                  kHead + "[HKEY_LOCAL_MACHINE\\K\n",
                  {2, "a key's line must end in ']'"}},
        ErrorCase{"OtherRoot",
                  kHead + "[HKEY_CURRENT_USER\\K]\n",
                  {2, "only keys under HKEY_LOCAL_MACHINE can be loaded"}},
        ErrorCase{"RootPrefixOnly",
                  kHead + "[HKEY_LOCAL_MACHINEX\\K]\n",
                  {2, "only keys under HKEY_LOCAL_MACHINE can be loaded"}},
        ErrorCase{"EmptyKeyName",
                  kHead + "[HKEY_LOCAL_MACHINE\\A\\\\B]\n",
                  {2, "a key's path has an empty name in it"}},
        ErrorCase{"DeleteKey",
                  kHead + "[-HKEY_LOCAL_MACHINE\\K]\n",
                  {2, "a key to delete cannot be loaded"}},
        ErrorCase{"DeleteValue",
                  kHead + "[HKEY_LOCAL_MACHINE\\K]\n\"V\"=-\n",
                  {3, "a value to delete cannot be loaded"}},
        ErrorCase{"BareName",
                  kHead + "[HKEY_LOCAL_MACHINE\\K]\nV=\"x\"\n",
                  {3, "a value's name must be @ or a text in quotes"}},
        ErrorCase{"NoEquals",
                  kHead + "[HKEY_LOCAL_MACHINE\\K]\n\"V\" \"x\"\n",
                  {3, "a value's name must be followed by '='"}},
        // The usual slip: a Windows path written with single backslashes.
        ErrorCase{"SingleBackslash",
                  kHead + "[HKEY_LOCAL_MACHINE\\K]\n\"V\"=\"C:\\Tools\"\n",
                  {3, kBadEscape}},
        ErrorCase{"UnclosedText",
                  kHead + "[HKEY_LOCAL_MACHINE\\K]\n\"V\"=\"abc\n",
                  {3, "a text has no closing quote"}},
        ErrorCase{"MoreAfterText",
                  kHead + "[HKEY_LOCAL_MACHINE\\K]\n\"V\"=\"a\" b\n",
                  {3, "there is more on the line after the value"}},
        ErrorCase{"DwordTooLong",
                  kHead + "[HKEY_LOCAL_MACHINE\\K]\n\"N\"=dword:100000000\n",
                  {3, "a dword must be one to eight hexadecimal digits"}},
        ErrorCase{"DwordNotHex",
                  kHead + "[HKEY_LOCAL_MACHINE\\K]\n\"N\"=dword:12g4\n",
                  {3, "a dword must be one to eight hexadecimal digits"}},
        ErrorCase{"ByteOfThreeDigits",
                  kHead + "[HKEY_LOCAL_MACHINE\\K]\n\"B\"=hex:01,002\n",
                  {3, "a byte must be two hexadecimal digits, bytes separated by commas"}},
        ErrorCase{"BadByteOnContinuedLine",
                  kHead + "[HKEY_LOCAL_MACHINE\\K]\n\"B\"=hex:01,\\\n  02,\\\n  zz\n",
                  {5, "a byte must be two hexadecimal digits, bytes separated by commas"}},
        ErrorCase{"ContinuedPastTheEnd",
                  kHead + "[HKEY_LOCAL_MACHINE\\K]\n\"B\"=hex:01,\\",
                  {3, "the list of bytes goes on past the end of the file"}},
        ErrorCase{"BadType",
                  kHead + "[HKEY_LOCAL_MACHINE\\K]\n\"B\"=hex(x):01\n",
                  {3,
                   "a type in hex(...) must be one to eight hexadecimal digits followed by "
                   "\"):\""}},
        ErrorCase{"UnknownKind",
                  kHead + "[HKEY_LOCAL_MACHINE\\K]\n\"B\"=qword:01\n",
                  {3, "a value must be a text in quotes, dword:, hex: or hex(N):"}}),
    CaseName{});

// ---- The registry's answers ----------------------------------------------------------------

class ReadOnlyRegistry : public testing::Test {
protected:
    // Holds key SOFTWARE\Maker\Tool with the text value V ("abc") and a two-byte binary default
    // value. No line names SOFTWARE or SOFTWARE\Maker, yet the open tests expect both to exist.
    RegistryFile registry = parsed(
        regFile("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Maker\\Tool]\n\"V\"=\"abc\"\n@=hex:01,02\n"));
    // Output handle of the opens, zero before any open.
    Key key = 0;
};

// A read open succeeds with a non-zero handle. Each mask in the loop is refused with
// kAccessDenied, and the output handle is left at zero.
TEST_F(ReadOnlyRegistry, OpensWithReadingRightsAndRefusesAnyRightToChange) {
    using namespace corvane::registry;
    EXPECT_EQ(registry.regOpenKeyEx(kHKeyLocalMachine, "SOFTWARE\\Maker\\Tool", 0, kKeyRead, &key),
              kSuccess);
    EXPECT_NE(key, 0U);
    // The mask is streamed in hex on failure, so the message names the mask that was not refused.
    for (const std::uint32_t access : {0x2003FU, 0xF003FU, 0x20006U, 0x10000U, 0x2000000U}) {
        Key refused = 0;
        EXPECT_EQ(
            registry.regOpenKeyEx(kHKeyLocalMachine, "SOFTWARE\\Maker\\Tool", 0, access, &refused),
            kAccessDenied)
            << std::hex << access;
        EXPECT_EQ(refused, 0U);
    }
    // A key that is not there is not found, whatever is asked.
    EXPECT_EQ(registry.regOpenKeyEx(kHKeyLocalMachine, "SOFTWARE\\None", 0, 0x2003F, &key),
              kFileNotFound);
}

// Opening ignores case and works for SOFTWARE\Maker, which exists only as a step on a written
// key's path. A handle from one open serves as the root of the next and gives a handle of its own.
TEST_F(ReadOnlyRegistry, KeysAboveAKeyExistAndPathsWithEmptyNamesDoNot) {
    using namespace corvane::registry;
    EXPECT_EQ(registry.regOpenKeyEx(kHKeyLocalMachine, "software\\MAKER", 0, kKeyRead, &key),
              kSuccess);
    Key below = 0;
    EXPECT_EQ(registry.regOpenKeyEx(key, "Tool", 0, kKeyRead, &below), kSuccess);
    EXPECT_NE(below, key);
    // A leading or trailing separator, an empty name between two backslashes, and a prefix of a
    // key name are each not found.
    for (const char* path : {"\\SOFTWARE", "SOFTWARE\\", "SOFTWARE\\\\Maker", "SOFT"}) {
        EXPECT_EQ(registry.regOpenKeyEx(kHKeyLocalMachine, path, 0, kKeyRead, &key), kFileNotFound)
            << path;
    }
    // A root that no open returned is answered as an invalid handle, not as a key that is not
    // found.
    EXPECT_EQ(registry.regOpenKeyEx(0x1234, "SOFTWARE", 0, kKeyRead, &key), kInvalidHandle);
}

TEST_F(ReadOnlyRegistry, QueryAnswersSizeTooSmallAndMissingAsWindowsDoes) {
    using namespace corvane::registry;
    ASSERT_EQ(registry.regOpenKeyEx(kHKeyLocalMachine, "SOFTWARE\\Maker\\Tool", 0, kKeyRead, &key),
              kSuccess);
    std::uint32_t type = 0;
    std::uint32_t count = 0;
    // With no data buffer, only the type and size come back: 4 bytes for "abc" plus its NUL.
    EXPECT_EQ(registry.regQueryValueEx(key, "V", nullptr, &type, nullptr, &count), kSuccess);
    EXPECT_EQ(type, kRegSz);
    EXPECT_EQ(count, 4U) << "the size alone, with the NUL";

    // A 3-byte buffer is one short of the 4 needed. The call answers kMoreData and sets count to
    // the size required.
    std::string buffer(3, '-');
    count = 3;
    EXPECT_EQ(registry.regQueryValueEx(key, "V", nullptr, &type,
                                       reinterpret_cast<unsigned char*>(buffer.data()), &count),
              kMoreData);
    EXPECT_EQ(count, 4U);

    buffer.assign(8, '-');
    count = 8;
    // A null value name reads the default value. Count comes back as the 2 bytes written, not the
    // buffer's 8, so substr trims the dashes.
    EXPECT_EQ(registry.regQueryValueEx(key, nullptr, nullptr, &type,
                                       reinterpret_cast<unsigned char*>(buffer.data()), &count),
              kSuccess);
    EXPECT_EQ(type, kRegBinary);
    EXPECT_EQ(buffer.substr(0, count), std::string("\x01\x02"));

    EXPECT_EQ(registry.regQueryValueEx(key, "W", nullptr, &type, nullptr, &count), kFileNotFound);
    // A reserved pointer that is not null is refused with kInvalidParameter, even for a value that
    // exists.
    const std::uint32_t reserved = 0;
    EXPECT_EQ(registry.regQueryValueEx(key, "V", &reserved, &type, nullptr, &count),
              kInvalidParameter);
}

// After one close the handle is gone: a second close and a query on it both answer kInvalidHandle,
// and so does closing handle 0.
TEST_F(ReadOnlyRegistry, HandlesCloseOnceAndAreNotUsedAfterwards) {
    using namespace corvane::registry;
    ASSERT_EQ(registry.regOpenKeyEx(kHKeyLocalMachine, "SOFTWARE", 0, kKeyRead, &key), kSuccess);
    EXPECT_EQ(registry.regCloseKey(key), kSuccess);
    EXPECT_EQ(registry.regCloseKey(key), kInvalidHandle);
    std::uint32_t count = 0;
    EXPECT_EQ(registry.regQueryValueEx(key, "V", nullptr, nullptr, nullptr, &count),
              kInvalidHandle);
    EXPECT_EQ(registry.regCloseKey(0), kInvalidHandle);
}

// Access 0 still opens the key, but a query through that handle answers kAccessDenied.
TEST_F(ReadOnlyRegistry, AKeyOpenedWithoutTheRightToQueryCannotBeRead) {
    using namespace corvane::registry;
    ASSERT_EQ(registry.regOpenKeyEx(kHKeyLocalMachine, "SOFTWARE\\Maker\\Tool", 0, 0, &key),
              kSuccess);
    std::uint32_t count = 0;
    EXPECT_EQ(registry.regQueryValueEx(key, "V", nullptr, nullptr, nullptr, &count), kAccessDenied);
}

// ---- Files and the environment -------------------------------------------------------------

std::string errorText(const std::function<void()>& load) {
    // Returns the message of a RegistryError the call throws, or "no error" when it returns; any
    // other exception passes on to the test.
    try {
        load();
    } catch (const RegistryError& error) {
        return error.what();
    }
    return "no error";
}

TEST(RegistryFileLoad, ErrorsNameTheFileAndTheLine) {
    const TempFolder folder;
    const auto broken =
        folder.write("bad.reg", regFile("[HKEY_LOCAL_MACHINE\\K]\n\"V\"=\"C:\\x\"\n"));
    EXPECT_EQ(errorText([&] { corvane::registry::loadRegistryFile(broken); }),
              "The registry file " + broken.string() + ", line 4: " + kBadEscape + ".");
    EXPECT_EQ(errorText([&] { corvane::registry::loadRegistryFile(folder.path()); }),
              "The registry file " + folder.path().string() + " cannot be read.");
    const auto missing = folder.path() / "missing.reg";
    EXPECT_EQ(errorText([&] { corvane::registry::loadRegistryFile(missing); }),
              "The registry file " + missing.string() + " cannot be read.");
}

// An unset variable gives a registry without even the root's default value. A named file that does
// not exist gives one where SOFTWARE is not found, without throwing. A good file is loaded, and a
// bad one throws.
TEST(RegistryFromEnvironment, IsEmptyWithoutAFileAndLoadsTheNamedOne) {
    const TempFolder folder;
    {
        const ScopedEnvironment unset("CORVANE_REGISTRY_FILE", nullptr);
        EXPECT_EQ(corvane::registry::loadRegistryFromEnvironment().find("", ""), nullptr);
    }
    {
        const auto missing = (folder.path() / "none.reg").string();
        const ScopedEnvironment absent("CORVANE_REGISTRY_FILE", missing.c_str());
        RegistryFile registry = corvane::registry::loadRegistryFromEnvironment();
        Key key = 0;
        EXPECT_EQ(registry.regOpenKeyEx(kHKeyLocalMachine, "SOFTWARE", 0, 0x20019, &key),
                  corvane::registry::kFileNotFound);
    }
    {
        const auto file = folder.write("good.reg", regFile("[HKEY_LOCAL_MACHINE\\K]\n@=\"x\"\n"));
        const ScopedEnvironment named("CORVANE_REGISTRY_FILE", file.string().c_str());
        EXPECT_NE(corvane::registry::loadRegistryFromEnvironment().find("K", ""), nullptr);
    }
    {
        const auto file = folder.write("bad.reg", "REGEDIT5\n");
        const ScopedEnvironment named("CORVANE_REGISTRY_FILE", file.string().c_str());
        EXPECT_NE(errorText([] {
                      corvane::registry::loadRegistryFromEnvironment();
                  }).find(file.string() + ", line 1: "),
                  std::string::npos);
    }
}

#ifndef _WIN32
// The program's own binding, which is made once per run: this test alone uses it.
TEST(SystemRegistry, BindsAtTheFirstCallRetriesAfterAFailureAndThenKeepsItsBinding) {
    const TempFolder folder;
    const auto file = folder.write("system.reg", "not a registry file\n");
    const ScopedEnvironment named("CORVANE_REGISTRY_FILE", file.string().c_str());
    // Taking the function table does not load the file: it is taken here while the file is still
    // bad, and nothing throws until the first call.
    const corvane::registry::Functions registry = corvane::registry::systemRegistry();
    Key key = 0;

    // The first call loads the bad file and throws. No binding is kept, so the next call reads the
    // file again.
    EXPECT_EQ(errorText([&] { registry.regOpenKeyEx(kHKeyLocalMachine, "K", 0, 0x20019, &key); }),
              "The registry file " + file.string() +
                  ", line 1: the first line must be \"Windows Registry Editor Version 5.00\" or "
                  "\"REGEDIT4\".");

    // The file is rewritten in place, so the retry reads the same path with good contents.
    folder.write("system.reg", regFile("[HKEY_LOCAL_MACHINE\\K]\n"));
    EXPECT_EQ(registry.regOpenKeyEx(kHKeyLocalMachine, "K", 0, 0x20019, &key),
              corvane::registry::kSuccess);
    EXPECT_EQ(registry.regCloseKey(key), corvane::registry::kSuccess);

    // Kept: a later change to the file is not seen in this run.
    folder.write("system.reg", regFile("[HKEY_LOCAL_MACHINE\\Other]\n"));
    // A fresh table from systemRegistry uses the binding already made, so K is still found though
    // the file now holds only Other.
    EXPECT_EQ(
        corvane::registry::systemRegistry().regOpenKeyEx(kHKeyLocalMachine, "K", 0, 0x20019, &key),
        corvane::registry::kSuccess);
}
#endif

}  // namespace
