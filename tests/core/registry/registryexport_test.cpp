/*
 * Tests the loading of Windows registry export text, in its 8-bit, UTF-8 and UTF-16LE forms, into
 * a MemoryRegistry. In the ParsedValue cases, a header and body are encoded each way and handed to
 * registryFrom. The named value is then read back with valueOf and compared as a type number and
 * bytes. The ExportErrors cases call parseRegistryExport on a whole file and expect an ExportError
 * naming the line and cause. Small helpers build the long names, deep paths and repeated lines
 * that probe the limits Windows puts on names and depth.
 */
#include "runtime/core/registry/registryexport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tests/casename.h"
#include "tests/fixtures.h"
#include "tests/utf16le.h"

namespace {

using corvane::registry::ExportError;
using corvane::registry::MemoryRegistry;
using testing_support::regFile;
using testing_support::registryFrom;
using testing_support::utf16Le;
using testing_support::Value;
using testing_support::valueOf;

// Builds a string byte by byte, so NULs and bytes above 0x7F can be written as numbers:
// bytes({0x05, 0x0A, 0x00, 0x00}) is four chars long, where a string literal would stop at the
// first NUL.
std::string bytes(std::initializer_list<unsigned char> list) { return {list.begin(), list.end()}; }

// A key path of that many levels, each named "k".
std::string keyPath(std::size_t levels) {
    // The first name is there from the start, so a level count of 0 or 1 both give "k". For 512
    // levels the path is 512 names joined by 511 backslashes.
    std::string path = "k";
    // Each pass after the first adds one separator and one name: 3 levels give "k\k\k".
    for (std::size_t level = 1; level < levels; ++level) {
        path += "\\k";
    }
    return path;
}

// A text written n times over.
std::string repeated(std::string_view text, std::size_t n) {
    // With n of zero the result is empty.
    std::string all;
    for (std::size_t i = 0; i < n; ++i) {
        all += text;
    }
    return all;
}

// These make a character's UTF-8 length differ from its UTF-16 length. For example, 255 copies of
// kAccented are 510 bytes but only 255 units, and 128 copies of kEmoji are 512 bytes but 256
// units. The limit cases use this to show that counting is done in units.
const std::string kAccented = "\xC3\xA9";       // é: one UTF-16 unit, two bytes of UTF-8
const std::string kCjk = "\xE6\xBC\xA2";        // 漢: one unit, three bytes
const std::string kEmoji = "\xF0\x9F\x98\x80";  // 😀: two units (a surrogate pair), four bytes

// The ways a registry editor or a user writes an export's text.
enum class Encoding { EightBit, Utf8WithMark, Utf16LeWithMark };

// The mark goes before the whole text, header included, because the caller passes the header and
// body together.
std::string encoded(std::string_view text, Encoding encoding) {
    switch (encoding) {
        case Encoding::EightBit:
            // The 8-bit form is the text unchanged, so it leaves the switch and reaches the return
            // below. That return also covers any value outside the enum.
            break;
        case Encoding::Utf8WithMark:
            // The three-byte UTF-8 byte order mark goes before the unchanged text.
            return "\xEF\xBB\xBF" + std::string(text);
        case Encoding::Utf16LeWithMark:
            // The two-byte little-endian mark comes first, then the text as utf16Le converts it.
            return "\xFF\xFE" + utf16Le(text);
    }
    return std::string(text);
}

// ---- What a file holds ---------------------------------------------------------------------

const std::string kHead = "Windows Registry Editor Version 5.00\r\n\r\n";
// Under this header, hex(1), hex(2) and hex(7) bytes are read as 8-bit text rather than UTF-16, as
// the Regedit4 cases below show.
const std::string kHead4 = "REGEDIT4\r\n\r\n";

// One parsed-value check: the file body, the key path below HKEY_LOCAL_MACHINE and the value name
// to look up, and the type and bytes expected there.
struct ValueCase {
    const char* name;
    std::string body;  // lines after the header
    std::string key;
    std::string value;
    // As the cases show, quoted text gives type 1 with a trailing NUL, dword: gives type 4 with
    // four bytes lowest first, hex: gives type 3, and hex(N): gives type N.
    Value expected;
    // A reference bound to a global, so a case may only pass a header that outlives it, as kHead
    // and kHead4 do.
    const std::string& header = kHead;
    // A body in UTF-8, which a UTF-16 file can hold as well; other 8-bit text it cannot.
    bool utf8 = true;
};

// googletest prints a parameter through this overload, so a failure shows only the case name and
// not a body that may run to tens of thousands of characters.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class ParsedValue : public testing::TestWithParam<ValueCase> {};

// Whether the file is 8-bit, UTF-8 with its mark or UTF-16LE with its mark, it holds the same.
TEST_P(ParsedValue, HoldsItsTypeAndBytesInEveryEncoding) {
    // Each case is parsed once for each encoding, and the same value must come back every time.
    const ValueCase& c = GetParam();
    for (const Encoding encoding :
         {Encoding::EightBit, Encoding::Utf8WithMark, Encoding::Utf16LeWithMark}) {
        if (encoding == Encoding::Utf16LeWithMark && !c.utf8) {
            continue;
        }
        // Tags any failure with the encoding's position in the enum: 0 for 8-bit, 1 for UTF-8 with
        // mark and 2 for UTF-16LE.
        SCOPED_TRACE(testing::Message() << "encoding " << static_cast<int>(encoding));
        MemoryRegistry registry = registryFrom(encoded(c.header + c.body, encoding));
        // valueOf yields an optional, so a value that is missing fails the comparison instead of
        // stopping the test.
        EXPECT_EQ(valueOf(registry, c.key, c.value), c.expected);
    }
}

// Ends in a bare \n while the headers end in \r\n, so most files mix both line endings.
const std::string kKey = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\n";

// Worked examples from the cases: dword:00000a05 is stored as 05 0A 00 00, and DWORD:FF is padded
// to FF 00 00 00. Under 5.00, hex(1):43,00,3a,00,5c,00,54,00,00,00 is five UTF-16 units and comes
// back as the five bytes "C:\T" plus NUL. Continuation lines may end in \n or \r\n, and their
// leading blanks are skipped. The limit cases sit exactly at 255 key-name units, 512 levels and
// 16383 value-name units, one below each error case further down.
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
                  kKey + "\"B\"=hex(3):41,00,\\\n  42,\\\r\n  00\n",
                  "SOFTWARE\\Test",
                  "B",
                  {3, bytes({0x41, 0, 0x42, 0})}},
        ValueCase{"TypeInHex", kKey + "\"Q\"=hex(b):01\n", "SOFTWARE\\Test", "Q", {11, "\x01"}},
        // A text written as bytes is UTF-16 under the 5.00 header and comes back as the 8-bit
        // text that Windows' 8-bit query makes of it, every NUL included: the same bytes as the
        // text written in quotes.
        ValueCase{"TextAsBytes",
                  kKey + "\"P\"=hex(1):43,00,3a,00,5c,00,54,00,00,00\n",
                  "SOFTWARE\\Test",
                  "P",
                  {1, std::string("C:\\T\0", 5)}},
        ValueCase{"TextAsBytesWithoutNul",
                  kKey + "\"T\"=hex(1):41,00,42,00\n",
                  "SOFTWARE\\Test",
                  "T",
                  {1, "AB"}},
        ValueCase{"TextAsBytesBeyondAscii",
                  kKey + "\"T\"=hex(1):e9,00,3d,d8,00,de,00,00\n",
                  "SOFTWARE\\Test",
                  "T",
                  {1, std::string("\xC3\xA9\xF0\x9F\x98\x80\0", 7)}},
        ValueCase{"ExpandableTextAsBytes",
                  kKey + "\"E\"=hex(2):25,00,41,00,25,00,00,00\n",
                  "SOFTWARE\\Test",
                  "E",
                  {2, std::string("%A%\0", 4)}},
        ValueCase{"MultiTextAsBytesContinued",
                  kKey + "\"M\"=hex(7):61,00,00,00,\\\r\n  62,00,00,00,00,00\n",
                  "SOFTWARE\\Test",
                  "M",
                  {7, std::string("a\0b\0\0", 5)}},
        // Under REGEDIT4 those bytes are 8-bit text already.
        ValueCase{"TextAsBytesUnderRegedit4",
                  kKey + "\"P\"=hex(1):43,3a,5c,54,00\n",
                  "SOFTWARE\\Test",
                  "P",
                  {1, std::string("C:\\T\0", 5)},
                  kHead4},
        ValueCase{"ExpandableTextAsBytesUnderRegedit4",
                  kKey + "\"E\"=hex(2):25,41,25,00\n",
                  "SOFTWARE\\Test",
                  "E",
                  {2, std::string("%A%\0", 4)},
                  kHead4},
        ValueCase{"MultiTextAsBytesUnderRegedit4",
                  kKey + "\"M\"=hex(7):61,00,62,00,00\n",
                  "SOFTWARE\\Test",
                  "M",
                  {7, std::string("a\0b\0\0", 5)},
                  kHead4},
        ValueCase{"QuotedTextUnderRegedit4",
                  kKey + "\"V\"=\"x\"\n",
                  "SOFTWARE\\Test",
                  "V",
                  {1, std::string("x\0", 2)},
                  kHead4},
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
                  {1, std::string("\xE9t\xE9\0", 4)},
                  kHead,
                  false},
        ValueCase{"Utf8Text",
                  kKey + "\"V\"=\"\xC3\xA9t\xC3\xA9\"\n",
                  "SOFTWARE\\Test",
                  "V",
                  {1, std::string("\xC3\xA9t\xC3\xA9\0", 6)}},
        // Keys under the other roots are left out, and the keys after them load.
        ValueCase{"AfterAKeyOfTheCurrentUser",
                  "[HKEY_CURRENT_USER\\SOFTWARE\\Test]\n\"V\"=\"user\"\n"
                  "\"B\"=hex:01,\\\n  02\n" +
                      kKey + "\"V\"=\"machine\"\n",
                  "SOFTWARE\\Test",
                  "V",
                  {1, std::string("machine\0", 8)}},
        ValueCase{"ShortRootName",
                  "[hklm\\SOFTWARE\\Test]\n\"V\"=\"x\"\n",
                  "SOFTWARE\\Test",
                  "V",
                  {1, std::string("x\0", 2)}},
        // A registry editor writes a line break inside a text as \n or \r.
        ValueCase{"LineBreaksEscaped",
                  kKey + R"("nl"="line1\nline2\r\nend")"
                         "\n",
                  "SOFTWARE\\Test",
                  "nl",
                  {1, std::string("line1\nline2\r\nend\0", 17)}},
        ValueCase{"LineBreakInAName",
                  kKey + R"("a\nb"="x")"
                         "\n",
                  "SOFTWARE\\Test",
                  "a\nb",
                  {1, std::string("x\0", 2)}},
        // Nothing under another root is read, so nothing there spoils the file: not a kind of
        // value this system has no name for, a text of bytes that are not UTF-16, a deletion, a
        // text without its closing quote, a list continued over a line that is no byte list, nor
        // a name longer than Windows allows.
        ValueCase{"AfterValuesOfTheCurrentUserThatWouldNotLoad",
                  "[HKEY_CURRENT_USER\\K]\n\"Q\"=qword:1\n\"T\"=hex(1):41,00,42\n\"D\"=-\n"
                  "\"U\"=\"unclosed\n\"B\"=hex:01,\\\n  [zz\n[-HKEY_CURRENT_USER\\Gone]\n"
                  "\"X\"=-\n[HKCU\\" +
                      std::string(300, 'n') + "]\n@=\"x\"\n" + kKey + "\"V\"=\"machine\"\n",
                  "SOFTWARE\\Test",
                  "V",
                  {1, std::string("machine\0", 8)}},
        ValueCase{"BeforeAListOfTheCurrentUserThatGoesOnPastTheEnd",
                  kKey + "\"V\"=\"machine\"\n[HKEY_CURRENT_USER\\K]\n\"B\"=hex:01,\\",
                  "SOFTWARE\\Test",
                  "V",
                  {1, std::string("machine\0", 8)}},
        // Bytes of a text that are not UTF-16 come back as Windows' 8-bit query gives them: a
        // last byte without a partner dropped, a lone surrogate as the replacement character.
        ValueCase{"TextAsBytesOfOddLength",
                  kKey + "\"P\"=hex(1):41,00,42\n",
                  "SOFTWARE\\Test",
                  "P",
                  {1, "A"}},
        ValueCase{"TextAsBytesWithALoneSurrogate",
                  kKey + "\"M\"=hex(7):41,00,\\\n  00,d8,00,00\n",
                  "SOFTWARE\\Test",
                  "M",
                  {7, std::string("A\xEF\xBF\xBD\0", 5)}},
        // Values of one name that hold nothing share their place in the text; the last still wins.
        ValueCase{"LastOfManyEmptyDefaultsWins",
                  kKey + repeated("@=hex:\n", 16) + "@=\"new\"\n",
                  "SOFTWARE\\Test",
                  "",
                  {1, std::string("new\0", 4)}},
        // Windows measures names in UTF-16 code units, whatever the file's encoding.
        ValueCase{"KeyNameOf255AccentedCharacters",
                  "[HKEY_LOCAL_MACHINE\\" + repeated(kAccented, 255) + "]\n@=\"x\"\n",
                  repeated(kAccented, 255),
                  "",
                  {1, std::string("x\0", 2)}},
        ValueCase{"KeyNameOf255UnitsWithSurrogatePairs",
                  "[HKEY_LOCAL_MACHINE\\" + repeated(kEmoji, 127) + "k]\n@=\"x\"\n",
                  repeated(kEmoji, 127) + "k",
                  "",
                  {1, std::string("x\0", 2)}},
        ValueCase{"KeyNameOf255EightBitCharacters",
                  "[HKEY_LOCAL_MACHINE\\" + std::string(255, '\xE9') + "]\n@=\"x\"\n",
                  std::string(255, '\xE9'),
                  "",
                  {1, std::string("x\0", 2)},
                  kHead4,
                  false},
        ValueCase{"ValueNameOf16383CjkCharacters",
                  kKey + "\"" + repeated(kCjk, 16383) + "\"=\"x\"\n",
                  "SOFTWARE\\Test",
                  repeated(kCjk, 16383),
                  {1, std::string("x\0", 2)}},
        // The longest names and the deepest key that Windows stores.
        ValueCase{"KeyNameOf255Characters",
                  "[HKEY_LOCAL_MACHINE\\" + std::string(255, 'n') + "]\n@=\"x\"\n",
                  std::string(255, 'N'),
                  "",
                  {1, std::string("x\0", 2)}},
        ValueCase{"KeyOf512Levels",
                  "[HKEY_LOCAL_MACHINE\\" + keyPath(512) + "]\n@=\"x\"\n",
                  keyPath(512),
                  "",
                  {1, std::string("x\0", 2)}},
        ValueCase{"ValueNameOf16383Characters",
                  kKey + "\"" + std::string(16383, 'v') + "\"=\"x\"\n",
                  "SOFTWARE\\Test",
                  std::string(16383, 'v'),
                  {1, std::string("x\0", 2)}}),
    CaseName{});

// The header line is followed by blanks, no blank line comes after it, and the last line has no
// line break. The value is still read, with its NUL added.
TEST(ExportText, TakesBlanksAfterTheHeaderAndNoLineBreakAtTheEnd) {
    MemoryRegistry registry =
        registryFrom("Windows Registry Editor Version 5.00  \r\n[HKEY_LOCAL_MACHINE\\K]\n@=\"x\"");
    EXPECT_EQ(valueOf(registry, "K", ""), (Value{1, std::string("x\0", 2)}));
}

// A key's values under a root that is not loaded are not found under HKEY_LOCAL_MACHINE, nor is
// the key itself.
TEST(ExportText, LeavesOutEveryOtherRootWithItsValues) {
    // Covers long and short root names, including a lowercase one, since root names are matched
    // without regard to case.
    for (const char* root : {"HKEY_CURRENT_USER", "HKCU", "HKEY_CLASSES_ROOT", "HKCR", "HKEY_USERS",
                             "HKU", "HKEY_CURRENT_CONFIG", "hkcc"}) {
        SCOPED_TRACE(root);
        // Each file puts a value in a subkey of the other root and one in that root itself, then
        // adds a key under HKEY_LOCAL_MACHINE.
        MemoryRegistry registry =
            registryFrom(regFile(std::string("[") + root + "\\Other]\n\"V\"=\"x\"\n[" + root +
                                 "]\n@=\"y\"\n[HKEY_LOCAL_MACHINE\\K]\n@=\"z\"\n"));
        // Neither the subkey's value nor the root's default may show up under HKEY_LOCAL_MACHINE.
        // An empty key path there names the root itself, as the RootKeyItself case shows.
        EXPECT_EQ(valueOf(registry, "Other", "V"), std::nullopt);
        EXPECT_EQ(valueOf(registry, "", ""), std::nullopt);
        // The HKEY_LOCAL_MACHINE key that follows the skipped sections must still load.
        EXPECT_EQ(valueOf(registry, "K", ""), (Value{1, std::string("z\0", 2)}));
    }
}

// ---- Where a file goes wrong ---------------------------------------------------------------

struct ErrorCase {
    const char* name;
    // Unlike ValueCase::body, this includes the header, so cases can test a missing, wrong or
    // differently encoded header.
    std::string text;  // the whole file
    // Compared as a whole, so both the line number and the exact message must match.
    ExportError expected;
};

// Keeps failure output to the case name, as with ValueCase.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class ExportErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(ExportErrors, NameTheirLineAndCause) {
    const ErrorCase& c = GetParam();
    const auto result = corvane::registry::parseRegistryExport(c.text);
    // ASSERT ends the test here if parsing succeeded, so std::get below never reads the wrong
    // alternative and throws.
    ASSERT_TRUE(std::holds_alternative<ExportError>(result));
    EXPECT_EQ(std::get<ExportError>(result), c.expected);
}

// The header on a line of its own, so that the next line is line 2.
const std::string kHeadLine = "Windows Registry Editor Version 5.00\n";
const std::string kUtf16Head = "\xFF\xFE" + utf16Le(kHeadLine);
// A raw string, so the message holds the two-character escapes literally. The tab case shows that
// \t is refused, while \n and \r are accepted in the parsed-value cases.
const std::string kBadEscape = R"(a backslash in a text must be written \\, and a quote \")";
// Shared by an unknown root, a root name followed directly by more letters, and a deletion under
// an unknown root. The last shows the root is checked before the deletion is refused.
const std::string kUnknownRoot =
    "a key must lie under a root key of the registry, such as HKEY_LOCAL_MACHINE";

INSTANTIATE_TEST_SUITE_P(
    Lines, ExportErrors,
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
        ErrorCase{"Utf16WithALoneSurrogate",
                  kUtf16Head + utf16Le("[HKEY_LOCAL_MACHINE\\K]\r\n\"V\"=\"") +
                      std::string("\x00\xD8\x22\x00", 4),
                  {3, "the file is UTF-16 but holds a lone surrogate"}},
        ErrorCase{"Utf16WithAnOddByteCount",
                  kUtf16Head + utf16Le("[HKEY_LOCAL_MACHINE\\K]\r\n") + "\n",
                  {3, "the file is UTF-16 but has an odd number of bytes"}},
        ErrorCase{"BigEndianUtf16",
                  std::string("\xFE\xFF\0W\0i", 6),
                  {1,
                   "the file is in big-endian UTF-16; save it as UTF-16LE, as Windows does, or "
                   "as UTF-8"}},
        ErrorCase{"ValueBeforeKey",
                  kHeadLine + "\n\"V\"=\"x\"\n",
                  {3, "a value comes before the first [key] line"}},
        ErrorCase{"KeyWithoutBracket",
                  kHeadLine + "[HKEY_LOCAL_MACHINE\\K\n",
                  {2, "a key's line must end in ']'"}},
        ErrorCase{"UnknownRoot", kHeadLine + "[HKEY_DYN_DATA\\K]\n", {2, kUnknownRoot}},
        ErrorCase{"RootPrefixOnly", kHeadLine + "[HKEY_LOCAL_MACHINEX\\K]\n", {2, kUnknownRoot}},
        ErrorCase{"EmptyKeyName",
                  kHeadLine + "[HKEY_LOCAL_MACHINE\\A\\\\B]\n",
                  {2, "a key's path has an empty name in it"}},
        // A backslash at the end names an empty key, after a root as after any other key.
        ErrorCase{"BackslashAfterTheRoot",
                  kHeadLine + "[HKEY_LOCAL_MACHINE\\]\n",
                  {2, "a key's path has an empty name in it"}},
        ErrorCase{"BackslashAfterAKey",
                  kHeadLine + "[HKEY_LOCAL_MACHINE\\A\\]\n",
                  {2, "a key's path has an empty name in it"}},
        ErrorCase{"DeleteUnknownRoot", kHeadLine + "[-HKEY_DYN_DATA\\K]\n", {2, kUnknownRoot}},
        // An export never deletes what it would load.
        ErrorCase{"DeleteKey",
                  kHeadLine + "[-HKEY_LOCAL_MACHINE\\K]\n",
                  {2, "a key to delete cannot be loaded"}},
        ErrorCase{"DeleteKeyByTheShortRoot",
                  kHeadLine + "[-HKLM\\K]\n",
                  {2, "a key to delete cannot be loaded"}},
        ErrorCase{"DeleteValue",
                  kHeadLine + "[HKEY_LOCAL_MACHINE\\K]\n\"V\"=-\n",
                  {3, "a value to delete cannot be loaded"}},
        ErrorCase{"BareName",
                  kHeadLine + "[HKEY_LOCAL_MACHINE\\K]\nV=\"x\"\n",
                  {3, "a value's name must be @ or a text in quotes"}},
        ErrorCase{"NoEquals",
                  kHeadLine + "[HKEY_LOCAL_MACHINE\\K]\n\"V\" \"x\"\n",
                  {3, "a value's name must be followed by '='"}},
        // The usual slip: a Windows path written with single backslashes.
        ErrorCase{"SingleBackslash",
                  kHeadLine + "[HKEY_LOCAL_MACHINE\\K]\n\"V\"=\"C:\\Tools\"\n",
                  {3, kBadEscape}},
        ErrorCase{
            "TabEscape", kHeadLine + "[HKEY_LOCAL_MACHINE\\K]\n\"V\"=\"a\\tb\"\n", {3, kBadEscape}},
        ErrorCase{"UnclosedText",
                  kHeadLine + "[HKEY_LOCAL_MACHINE\\K]\n\"V\"=\"abc\n",
                  {3, "a text has no closing quote"}},
        ErrorCase{"MoreAfterText",
                  kHeadLine + "[HKEY_LOCAL_MACHINE\\K]\n\"V\"=\"a\" b\n",
                  {3, "there is more on the line after the value"}},
        ErrorCase{"DwordTooLong",
                  kHeadLine + "[HKEY_LOCAL_MACHINE\\K]\n\"N\"=dword:100000000\n",
                  {3, "a dword must be one to eight hexadecimal digits"}},
        ErrorCase{"DwordNotHex",
                  kHeadLine + "[HKEY_LOCAL_MACHINE\\K]\n\"N\"=dword:12g4\n",
                  {3, "a dword must be one to eight hexadecimal digits"}},
        ErrorCase{"ByteOfThreeDigits",
                  kHeadLine + "[HKEY_LOCAL_MACHINE\\K]\n\"B\"=hex:01,002\n",
                  {3, "a byte must be two hexadecimal digits, bytes separated by commas"}},
        ErrorCase{"BadByteOnContinuedLine",
                  kHeadLine + "[HKEY_LOCAL_MACHINE\\K]\n\"B\"=hex:01,\\\n  02,\\\n  zz\n",
                  {5, "a byte must be two hexadecimal digits, bytes separated by commas"}},
        ErrorCase{"ContinuedPastTheEnd",
                  kHeadLine + "[HKEY_LOCAL_MACHINE\\K]\n\"B\"=hex:01,\\",
                  {3, "the list of bytes goes on past the end of the file"}},
        ErrorCase{"ContinuedPastTheLastLineBreak",
                  kHeadLine + "[HKEY_LOCAL_MACHINE\\K]\n\"B\"=hex:01,\\\r\n",
                  {3, "the list of bytes goes on past the end of the file"}},
        ErrorCase{"BadType",
                  kHeadLine + "[HKEY_LOCAL_MACHINE\\K]\n\"B\"=hex(x):01\n",
                  {3,
                   "a type in hex(...) must be one to eight hexadecimal digits followed by "
                   "\"):\""}},
        ErrorCase{"UnknownKind",
                  kHeadLine + "[HKEY_LOCAL_MACHINE\\K]\n\"B\"=qword:01\n",
                  {3, "a value must be a text in quotes, dword:, hex: or hex(N):"}},
        // What Windows refuses to store, one beyond each of its limits.
        ErrorCase{"KeyNameOf256Characters",
                  kHeadLine + "[HKEY_LOCAL_MACHINE\\K\\" + std::string(256, 'n') + "]\n",
                  {2, "a key's name is longer than 255 characters"}},
        ErrorCase{"KeyNameOf256UnitsWithSurrogatePairs",
                  kHeadLine + "[HKEY_LOCAL_MACHINE\\" + repeated(kEmoji, 128) + "]\n",
                  {2, "a key's name is longer than 255 characters"}},
        ErrorCase{"KeyNameOf256EightBitCharacters",
                  "REGEDIT4\n[HKEY_LOCAL_MACHINE\\" + std::string(256, '\xE9') + "]\n",
                  {2, "a key's name is longer than 255 characters"}},
        ErrorCase{"KeyOf513Levels",
                  kHeadLine + "[HKEY_LOCAL_MACHINE\\" + keyPath(513) + "]\n",
                  {2, "a key is more than 512 levels below its root"}},
        ErrorCase{
            "ValueNameOf16384Characters",
            kHeadLine + "[HKEY_LOCAL_MACHINE\\K]\n\"" + std::string(16384, 'v') + "\"=\"x\"\n",
            {3, "a value's name is longer than 16383 characters"}},
        ErrorCase{"ValueNameOf16384UnitsWithSurrogatePairs",
                  kHeadLine + "[HKEY_LOCAL_MACHINE\\K]\n\"" + repeated(kEmoji, 8192) + "\"=\"x\"\n",
                  {3, "a value's name is longer than 16383 characters"}}),
    CaseName{});

}  // namespace
