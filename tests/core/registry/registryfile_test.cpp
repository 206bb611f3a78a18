#include "runtime/core/registry/registryfile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "tests/casename.h"
#include "tests/fixtures.h"

namespace {

namespace fs = std::filesystem;
using corvane::registry::Key;
using corvane::registry::kHKeyLocalMachine;
using corvane::registry::kMaxRegistryFileSize;
using corvane::registry::RegistryError;
using corvane::registry::RegistryFileError;
using testing_support::regFile;
using testing_support::ScopedEnvironment;
using testing_support::TempFolder;
using testing_support::Value;
using testing_support::valueOf;

const std::string kBadEscape = R"(a backslash in a text must be written \\, and a quote \")";
const std::string kBadHeader =
    R"(the first line must be "Windows Registry Editor Version 5.00" or "REGEDIT4")";

// ---- Files ---------------------------------------------------------------------------------

std::string errorText(const std::function<void()>& load) {
    try {
        load();
    } catch (const RegistryFileError& error) {
        return error.what();
    } catch (const RegistryError& error) {
        return std::string("not a registry file error: ") + error.what();
    } catch (const std::exception& error) {
        return std::string("not a registry error: ") + error.what();
    }
    return "no error";
}

// The error that loading a file raises, or "no error". A load that blocked would hang the test,
// so it runs on a thread of its own, which is left behind once the time is up.
std::string loadError(const fs::path& path) {
    constexpr std::chrono::seconds kLimit{5};
    auto outcome = std::make_shared<std::promise<std::string>>();
    std::future<std::string> done = outcome->get_future();
    std::thread([outcome, path] {
        outcome->set_value(errorText([&] { corvane::registry::loadRegistryFile(path); }));
    }).detach();
    if (done.wait_for(kLimit) != std::future_status::ready) {
        return "still loading after " + std::to_string(kLimit.count()) + " s";
    }
    return done.get();
}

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
    expected.replace(expected.find("{path}"), 6, path.string());
    EXPECT_EQ(loadError(path), expected);
}

std::vector<LoadCase> loadRefusals() {
    std::vector<LoadCase> cases{
        {"Missing", [](const TempFolder& f) { return f.path() / "missing.reg"; },
         "{path}: no such file"},
        {"InAFolderThatIsMissing", [](const TempFolder& f) { return f.path() / "none" / "x.reg"; },
         "{path}: no such file"},
        {"Folder", [](const TempFolder& f) { return f.path(); }, "{path}: not a regular file"},
        {"LineThatDoesNotParse",
         [](const TempFolder& f) {
             return f.write("bad.reg", regFile("[HKEY_LOCAL_MACHINE\\K]\n\"V\"=\"C:\\x\"\n"));
         },
         "{path}: line 4: " + kBadEscape},
        // Refused by its size before a byte is read; the file has no blocks on disk.
        {"OverTheLargestSize",
         [](const TempFolder& f) {
             fs::path file = f.write("big.reg", regFile(""));
             fs::resize_file(file, kMaxRegistryFileSize + 1);
             return file;
         },
         "{path}: larger than 4 MiB"},
    };
#ifndef _WIN32
    // A pipe with no writer would block an open that waits; a device has no end to read to.
    cases.push_back({"PipeWithoutWriter",
                     [](const TempFolder& f) {
                         fs::path pipe = f.path() / "pipe.reg";
                         EXPECT_EQ(mkfifo(pipe.c_str(), 0600), 0);
                         return pipe;
                     },
                     "{path}: not a regular file"});
    cases.push_back({"EndlessDevice", [](const TempFolder&) { return fs::path("/dev/zero"); },
                     "{path}: not a regular file"});
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Files, LoadRefusal, testing::ValuesIn(loadRefusals()), CaseName{});

#ifndef _WIN32
// The error's text goes to a terminal as one line: every control character in the file's name
// is written escaped, and nothing else in it changes. Windows allows no control character in a
// file's name, and reads its bytes in its own code page.
TEST(RegistryFileLoad, WritesControlCharactersInTheNameEscaped) {
    const TempFolder folder;
    struct Name {
        const char* file;
        const char* shown;
    };
    for (const Name& name :
         {Name{"plain.reg", "plain.reg"}, Name{"no\nsuch.reg", R"(no\nsuch.reg)"},
          Name{"a\r\tb.reg", R"(a\r\tb.reg)"}, Name{"\x1b[31mred.reg", R"(\x1b[31mred.reg)"},
          Name{"bell\x07\x7f.reg", R"(bell\x07\x7f.reg)"},
          // U+009B, which a terminal may take for the start of a command, written in UTF-8.
          Name{"csi\xC2\x9B.reg", R"(csi\xc2\x9b.reg)"},
          Name{"caf\xC3\xA9 \xE9.reg", "caf\xC3\xA9 \xE9.reg"}}) {
        SCOPED_TRACE(name.shown);
        EXPECT_EQ(loadError(folder.path() / name.file),
                  (folder.path() / name.shown).string() + ": no such file");
    }
}
#endif

// A file that cannot be used is also handed to the report, once, with the error's own text; a
// file that loads is not.
TEST(RegistryFileLoad, ReportsAFileThatCannotBeUsedOnceBeforeItsError) {
    const TempFolder folder;
    std::vector<std::string> lines;
    const corvane::registry::Report report = [&lines](std::string_view line) {
        lines.emplace_back(line);
    };
    const fs::path broken = folder.write("broken.reg", "REGEDIT5\n");
    EXPECT_EQ(errorText([&] { corvane::registry::loadRegistryFile(broken, report); }),
              broken.string() + ": line 1: " + kBadHeader);
    EXPECT_EQ(lines, std::vector<std::string>{broken.string() + ": line 1: " + kBadHeader});

    lines.clear();
    const fs::path good = folder.write("good.reg", regFile("[HKEY_LOCAL_MACHINE\\K]\n"));
    corvane::registry::loadRegistryFile(good, report);
    EXPECT_EQ(lines, std::vector<std::string>{});
}

TEST(RegistryFileLoad, TakesAFileOfTheLargestSize) {
    const TempFolder folder;
    std::string text = regFile("[HKEY_LOCAL_MACHINE\\K]\n@=\"x\"\n");
    text += std::string(kMaxRegistryFileSize - text.size(), ';');
    const fs::path file = folder.write("largest.reg", text);
    corvane::registry::MemoryRegistry registry = corvane::registry::loadRegistryFile(file);
    EXPECT_EQ(valueOf(registry, "K", ""), (Value{1, std::string("x\0", 2)}));
}

// ---- Binding on first use --------------------------------------------------------------------

// Binds through a registry file, counting the loads, as the program binds through the file that
// its environment names.
class FileBinding : public testing::Test {
protected:
    corvane::registry::Functions functions() {
        return corvane::registry::bindOnFirstUse([this] {
            ++loads;
            registry = corvane::registry::loadRegistryFile(file);
            return registry.functions();
        });
    }

    TempFolder folder;
    fs::path file = folder.path() / "bound.reg";
    corvane::registry::MemoryRegistry registry;
    int loads = 0;
};

// A file that cannot be used is loaded again at each open, and a close before any binding loads
// nothing, so a reading that fails at its open loads the file once.
TEST_F(FileBinding, LoadsAtEachOpenUntilOneLoadsAndThenKeepsIt) {
    const corvane::registry::Functions bound = functions();
    Key key = 0;
    EXPECT_EQ(errorText([&] { bound.regOpenKeyEx(kHKeyLocalMachine, "K", 0, 0x20019, &key); }),
              file.string() + ": no such file");
    EXPECT_EQ(bound.regCloseKey(0), corvane::registry::kInvalidHandle);
    EXPECT_EQ(loads, 1);

    folder.write("bound.reg", "not a registry file\n");
    EXPECT_EQ(errorText([&] { bound.regOpenKeyEx(kHKeyLocalMachine, "K", 0, 0x20019, &key); }),
              file.string() +
                  ": line 1: the first line must be \"Windows Registry Editor Version 5.00\" or "
                  "\"REGEDIT4\"");
    EXPECT_EQ(loads, 2);

    folder.write("bound.reg", regFile("[HKEY_LOCAL_MACHINE\\K]\n"));
    EXPECT_EQ(bound.regOpenKeyEx(kHKeyLocalMachine, "K", 0, 0x20019, &key),
              corvane::registry::kSuccess);
    EXPECT_EQ(bound.regCloseKey(key), corvane::registry::kSuccess);
    // Kept: a later change to the file is not seen.
    folder.write("bound.reg", regFile("[HKEY_LOCAL_MACHINE\\Other]\n"));
    EXPECT_EQ(bound.regOpenKeyEx(kHKeyLocalMachine, "K", 0, 0x20019, &key),
              corvane::registry::kSuccess);
    EXPECT_EQ(loads, 3);
}

#ifndef _WIN32
// The binding to the file that the environment names: none, or an empty name, is an empty
// registry, with nothing to report; a file that cannot be used is reported at each binding.
TEST(PlatformRegistry, BindsTheFileThatTheEnvironmentNamesAndReportsOnlyAFileThatFails) {
    const TempFolder folder;
    std::vector<std::string> lines;
    const corvane::registry::Report report = [&lines](std::string_view line) {
        lines.emplace_back(line);
    };
    const fs::path file = folder.write("named.reg", regFile("[HKEY_LOCAL_MACHINE\\K]\n"));
    struct Named {
        const char* tag = "";
        std::optional<std::string> value;
        corvane::registry::Status opened = corvane::registry::kSuccess;
    };
    for (const Named& named : {Named{"unset", std::nullopt, corvane::registry::kFileNotFound},
                               Named{"empty", "", corvane::registry::kFileNotFound},
                               Named{"file", file.string(), corvane::registry::kSuccess}}) {
        SCOPED_TRACE(named.tag);
        const ScopedEnvironment environment(
            "CORVANE_REGISTRY_FILE", named.value.has_value() ? named.value->c_str() : nullptr);
        const corvane::registry::Functions registry =
            corvane::registry::bindPlatformRegistry(report);
        Key key = 0;
        EXPECT_EQ(registry.regOpenKeyEx(kHKeyLocalMachine, "K", 0, 0x20019, &key), named.opened);
        EXPECT_EQ(lines, std::vector<std::string>{});
    }

    const std::string missing = (folder.path() / "no\nsuch.reg").string();
    const ScopedEnvironment environment("CORVANE_REGISTRY_FILE", missing.c_str());
    for (int press = 1; press <= 2; ++press) {
        EXPECT_EQ(errorText([&] { corvane::registry::bindPlatformRegistry(report); }),
                  (folder.path() / R"(no\nsuch.reg)").string() + ": no such file");
    }
    EXPECT_EQ(lines, std::vector<std::string>(
                         2, (folder.path() / R"(no\nsuch.reg)").string() + ": no such file"));
}

// The program's own binding, made once per run: this test alone uses it. The file that the
// environment names is read at the first open, and a file that cannot be used is named in the
// error.
TEST(SystemRegistry, BindsTheFileThatTheEnvironmentNames) {
    const TempFolder folder;
    const auto file = folder.write("system.reg", "REGEDIT5\n");
    const ScopedEnvironment named("CORVANE_REGISTRY_FILE", file.string().c_str());
    const corvane::registry::Functions registry = corvane::registry::systemRegistry();
    Key key = 0;

    EXPECT_EQ(errorText([&] { registry.regOpenKeyEx(kHKeyLocalMachine, "K", 0, 0x20019, &key); }),
              file.string() +
                  ": line 1: the first line must be \"Windows Registry Editor Version 5.00\" or "
                  "\"REGEDIT4\"");

    folder.write("system.reg", regFile("[HKEY_LOCAL_MACHINE\\K]\n"));
    EXPECT_EQ(registry.regOpenKeyEx(kHKeyLocalMachine, "K", 0, 0x20019, &key),
              corvane::registry::kSuccess);
    EXPECT_EQ(corvane::registry::systemRegistry().regCloseKey(key), corvane::registry::kSuccess);
}
#endif

}  // namespace
