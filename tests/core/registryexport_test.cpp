/*
 * Tests the registry-file parser and loader: which values a file's text yields, which lines it
 * refuses and with what message, which files on disk it refuses before reading, and how a registry
 * is chosen from the CORVANE_REGISTRY_FILE environment variable. The value and error tests parse
 * text directly through registryFrom and parseRegistryFile. The load tests write files into a
 * TempFolder and run each load on its own thread with a time limit, so a load that blocks fails
 * the test instead of hanging it. The last test uses the program's shared binding from
 * systemRegistry, which stays bound for the rest of the run.
 */
#include "runtime/core/registryexport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "tests/casename.h"
#include "tests/fixtures.h"

namespace {

namespace fs = std::filesystem;
using corvane::registry::FileError;
using corvane::registry::Key;
using corvane::registry::kHKeyLocalMachine;
using corvane::registry::kMaxRegistryFileSize;
using corvane::registry::RegistryError;
using corvane::registry::RegistryFile;
using corvane::registry::Value;
using testing_support::regFile;
using testing_support::registryFrom;
using testing_support::ScopedEnvironment;
using testing_support::TempFolder;

// Builds a byte string from listed byte values, so expected data can be written as numbers,
// including zero bytes that would end a string literal early.
std::string bytes(std::initializer_list<unsigned char> list) { return {list.begin(), list.end()}; }

// A key path of that many levels, each named "k".
std::string keyPath(std::size_t levels) {
    // For levels 3 this gives k\k\k: one name, then a separator and a name for each further level.
    // A count of 0 also gives a single k.
    std::string path = "k";
    for (std::size_t level = 1; level < levels; ++level) {
        path += "\\k";
    }
    return path;
}

// ---- What a file holds ---------------------------------------------------------------------

struct ValueCase {
    const char* name;
    std::string body;  // lines after the header
    // The key path below HKEY_LOCAL_MACHINE as find takes it, without the root's name; an empty
    // path names the root itself.
    std::string key;
    // The value name; an empty name asks for the default value, which the file writes as @.
    std::string value;
    // Only type and data are compared. The type is the number that the file's form maps to: a
    // quoted text gives 1, dword: gives 4, hex: gives 3, and hex(N): gives N, so hex(b) gives 11.
    Value expected;
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class ParsedValue : public testing::TestWithParam<ValueCase> {};

TEST_P(ParsedValue, HoldsItsTypeAndBytes) {
    const ValueCase& c = GetParam();
    const RegistryFile registry = registryFrom(regFile(c.body));
    // find gives null when the key or the value is absent, and the ASSERT stops the case there so
    // the null is never dereferenced.
    const Value* value = registry.find(c.key, c.value);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->type, c.expected.type);
    EXPECT_EQ(value->data, c.expected.data);
}

// The key line that most cases share; find names the same key as SOFTWARE\Test, without the root.
const std::string kKey = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\n";

// Worked cases: dword:00000a05 is stored lowest byte first as 05 0A 00 00. hex(7) continues over
// lines ending in a backslash, even when the line ends in CRLF, and gives 41 00 42 00 00. A
// repeated value keeps the last one, and two sections for one key merge rather than replace each
// other. The last three cases sit exactly at the limits that the error cases go one past.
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
                  {1, std::string("\xE9t\xE9\0", 4)}},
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

// The older REGEDIT4 header is taken, and so is a UTF-8 byte order mark before the newer header; a
// file's last line needs no closing newline.
TEST(RegistryFileText, TakesTheOlderHeaderAndAByteOrderMark) {
    EXPECT_NE(registryFrom("REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"V\"=\"x\"").find("K", "V"),
              nullptr);
    // The header line may also carry trailing spaces and end in CRLF.
    EXPECT_NE(registryFrom("\xEF\xBB\xBFWindows Registry Editor Version 5.00  \r\n"
                           "[HKEY_LOCAL_MACHINE\\K]\n@=\"x\"")
                  .find("K", ""),
              nullptr);
}

// ---- Where a file goes wrong ---------------------------------------------------------------

struct ErrorCase {
    const char* name;
    std::string text;  // the whole file
    // FileError holds the line of the fault, counted from 1, and its message; both must match.
    FileError expected;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class FileErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(FileErrors, NameTheirLineAndCause) {
    const ErrorCase& c = GetParam();
    // parseRegistryFile returns a variant, so a parse error is a value here and not an exception.
    // The ASSERT stops any case that parsed without an error.
    const auto result = corvane::registry::parseRegistryFile(c.text);
    ASSERT_TRUE(std::holds_alternative<FileError>(result));
    EXPECT_EQ(std::get<FileError>(result), c.expected);
}

const std::string kHead = "Windows Registry Editor Version 5.00\n";
// The message for a backslash in a text that starts no valid escape; the loader cases below expect
// it followed by a full stop.
const std::string kBadEscape = R"(a backslash in a text must be written \\, and a quote \")";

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
                  {3, "a value must be a text in quotes, dword:, hex: or hex(N):"}},
        // What Windows refuses to store, one beyond each of its limits.
        ErrorCase{"KeyNameOf256Characters",
                  kHead + "[HKEY_LOCAL_MACHINE\\K\\" + std::string(256, 'n') + "]\n",
                  {2, "a key's name is longer than 255 characters"}},
        ErrorCase{"KeyOf513Levels",
                  kHead + "[HKEY_LOCAL_MACHINE\\" + keyPath(513) + "]\n",
                  {2, "a key is more than 512 levels below HKEY_LOCAL_MACHINE"}},
        ErrorCase{"ValueNameOf16384Characters",
                  kHead + "[HKEY_LOCAL_MACHINE\\K]\n\"" + std::string(16384, 'v') + "\"=\"x\"\n",
                  {3, "a value's name is longer than 16383 characters"}}),
    CaseName{});

// ---- Files and the environment -------------------------------------------------------------

std::string errorText(const std::function<void()>& load) {
    // Runs load and gives the text of what it throws: a RegistryError's own message, any other
    // standard exception's message with a marker in front, or "no error". A wrong kind of failure
    // therefore shows up as a text mismatch. Anything not derived from std::exception still
    // escapes.
    try {
        load();
    } catch (const RegistryError& error) {
        return error.what();
    } catch (const std::exception& error) {
        return std::string("not a registry error: ") + error.what();
    }
    return "no error";
}

// The error that loading a file raises, or "no error". A load that blocked would hang the test,
// so it runs on a thread of its own, which is left behind once the time is up.
std::string loadError(const fs::path& path) {
    // After five seconds the case counts as blocked, and the text returned matches no expected
    // message.
    constexpr std::chrono::seconds kLimit{5};
    // The promise is shared with the thread, so it outlives this function when the wait times out
    // and the thread sets it later.
    auto outcome = std::make_shared<std::promise<std::string>>();
    std::future<std::string> done = outcome->get_future();
    // path is copied into the lambda because the detached thread can run after the caller's path
    // is gone.
    std::thread([outcome, path] {
        outcome->set_value(errorText([&] { corvane::registry::loadRegistryFile(path); }));
    }).detach();
    if (done.wait_for(kLimit) != std::future_status::ready) {
        return "still loading after " + std::to_string(kLimit.count()) + " s";
    }
    return done.get();
}

// One file that must be refused: make creates it in the test's folder, or picks a path outside the
// folder, and gives its path.
struct LoadCase {
    const char* name;
    // Makes what the path names, in the test's folder, and gives the path.
    std::function<fs::path(const TempFolder&)> make;
    std::string message;  // "{path}" stands for the path
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadRefusal : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadRefusal, IsAnErrorNamingTheFileAndComesAtOnce) {
    const TempFolder folder;
    const fs::path path = GetParam().make(folder);
    std::string expected = GetParam().message;
    // Only the first {path} is filled in. A message without it makes find give npos, and replace
    // then throws.
    expected.replace(expected.find("{path}"), 6, path.string());
    EXPECT_EQ(loadError(path), expected);
}

// The cases are built at run time so that the POSIX-only ones can be added under the preprocessor
// check.
std::vector<LoadCase> loadRefusals() {
    std::vector<LoadCase> cases{
        {"Missing", [](const TempFolder& f) { return f.path() / "missing.reg"; },
         "The registry file {path} cannot be read."},
        {"Folder", [](const TempFolder& f) { return f.path(); },
         "The registry file {path} is not a regular file."},
        {"LineThatDoesNotParse",
         [](const TempFolder& f) {
             return f.write("bad.reg", regFile("[HKEY_LOCAL_MACHINE\\K]\n\"V\"=\"C:\\x\"\n"));
         },
         "The registry file {path}, line 4: " + kBadEscape + "."},
        // Refused by its size before a byte is read; the file has no blocks on disk.
        {"OverTheLargestSize",
         [](const TempFolder& f) {
             fs::path file = f.write("big.reg", regFile(""));
             // This is one byte past the limit; TakesAFileOfTheLargestSize shows that a file of
             // exactly the limit still loads.
             fs::resize_file(file, kMaxRegistryFileSize + 1);
             return file;
         },
         "The registry file {path} is larger than 4 MiB."},
    };
#ifndef _WIN32
    // A pipe with no writer would block an open that waits; a device has no end to read to.
    cases.push_back({"PipeWithoutWriter",
                     [](const TempFolder& f) {
                         fs::path pipe = f.path() / "pipe.reg";
                         // A failed mkfifo only marks the case failed; the path is still returned,
                         // and the load then fails with a different message.
                         EXPECT_EQ(mkfifo(pipe.c_str(), 0600), 0);
                         return pipe;
                     },
                     "The registry file {path} is not a regular file."});
    // A character device outside the folder; it must be refused by its kind, because reading it
    // would never end.
    cases.push_back({"EndlessDevice", [](const TempFolder&) { return fs::path("/dev/zero"); },
                     "The registry file {path} is not a regular file."});
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Files, LoadRefusal, testing::ValuesIn(loadRefusals()), CaseName{});

TEST(RegistryFileLoad, TakesAFileOfTheLargestSize) {
    const TempFolder folder;
    std::string text = regFile("[HKEY_LOCAL_MACHINE\\K]\n@=\"x\"\n");
    // Pads with ';' characters, which the parser skips as a comment line, to exactly
    // kMaxRegistryFileSize bytes, so the value parsed before them must still be found.
    text += std::string(kMaxRegistryFileSize - text.size(), ';');
    const fs::path file = folder.write("largest.reg", text);
    EXPECT_NE(corvane::registry::loadRegistryFile(file).find("K", ""), nullptr);
}

TEST(RegistryFromEnvironment, IsEmptyWithoutAFileAndLoadsTheNamedOne) {
    const TempFolder folder;
    {
        // A null value unsets the variable for this block; the registry given is then empty, so
        // not even the root's default value is found.
        const ScopedEnvironment unset("CORVANE_REGISTRY_FILE", nullptr);
        EXPECT_EQ(corvane::registry::loadRegistryFromEnvironment().find("", ""), nullptr);
    }
    {
        const auto missing = (folder.path() / "none.reg").string();
        const ScopedEnvironment absent("CORVANE_REGISTRY_FILE", missing.c_str());
        // Naming a file that does not exist raises nothing here; the registry that is returned
        // answers an open with kFileNotFound.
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
        // Only part of the message is checked: the file's path followed by its line number.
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
    // Taking the binding reads nothing yet; the bad file is only read at the first open below.
    const corvane::registry::Functions registry = corvane::registry::systemRegistry();
    Key key = 0;

    // The first open loads the file and throws, naming the file and the line. A failed load is not
    // kept as the binding.
    EXPECT_EQ(errorText([&] { registry.regOpenKeyEx(kHKeyLocalMachine, "K", 0, 0x20019, &key); }),
              "The registry file " + file.string() +
                  ", line 1: the first line must be \"Windows Registry Editor Version 5.00\" or "
                  "\"REGEDIT4\".");

    folder.write("system.reg", regFile("[HKEY_LOCAL_MACHINE\\K]\n"));
    // The open after a failure loads the file again and now succeeds; from here on, the loaded
    // registry is kept.
    EXPECT_EQ(registry.regOpenKeyEx(kHKeyLocalMachine, "K", 0, 0x20019, &key),
              corvane::registry::kSuccess);
    EXPECT_EQ(registry.regCloseKey(key), corvane::registry::kSuccess);

    // Kept: a later change to the file is not seen in this run.
    folder.write("system.reg", regFile("[HKEY_LOCAL_MACHINE\\Other]\n"));
    // A fresh systemRegistry() call shares the kept binding: key K still opens, although the file
    // now holds only Other.
    EXPECT_EQ(
        corvane::registry::systemRegistry().regOpenKeyEx(kHKeyLocalMachine, "K", 0, 0x20019, &key),
        corvane::registry::kSuccess);
}
#endif

}  // namespace
