// The program start's POSIX form, on shell scripts that record that they ran.
#include "runtime/core/processstart.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/casename.h"
#include "tests/fixtures.h"

namespace {

namespace fs = std::filesystem;
using testing_support::makeExecutable;
using testing_support::ScopedEnvironment;
using testing_support::TempFolder;

std::string textOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Whether `holds` came true within ten seconds.
bool awaitUpTo10s(const std::function<bool()>& holds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!holds()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A script that writes `line` into `report`, made whole at once, so that a report that is there
// is complete.
std::string reportingScript(const fs::path& report, const std::string& line) {
    return "#!/bin/sh\nprintf '%s\\n' \"" + line + "\" > '" + report.string() + ".part' && mv '" +
           report.string() + ".part' '" + report.string() + "'\n";
}

struct BytesCase {
    const char* name;
    const char* folder;    // bytes that are not UTF-8
    const char* namesake;  // the same with each sequence that is not UTF-8 made U+FFFD
};

void PrintTo(const BytesCase& c, std::ostream* os) { *os << c.name; }

class ProcessStartBytes : public testing::TestWithParam<BytesCase> {};

// A path's bytes name the file as they are: a start that took the path for UTF-8 text would
// start the namesake, or nothing.
TEST_P(ProcessStartBytes, StartExactlyTheFileTheyNameNeverItsNamesake) {
    const TempFolder folder;
    const fs::path ran = folder.path() / "ran";
    const fs::path namesakeRan = folder.path() / "namesake ran";
    const fs::path tool =
        folder.write(fs::path(GetParam().folder) / "tool", reportingScript(ran, "the file named"));
    makeExecutable(tool);
    makeExecutable(folder.write(fs::path(GetParam().namesake) / "tool",
                                reportingScript(namesakeRan, "its namesake")));

    ASSERT_EQ(corvane::startProcess(tool.string()), 0U);

    ASSERT_TRUE(awaitUpTo10s([&] { return fs::exists(ran); })) << "nothing ran";
    EXPECT_EQ(textOf(ran), "the file named\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // time enough for another
    EXPECT_FALSE(fs::exists(namesakeRan));
}

INSTANTIATE_TEST_SUITE_P(NotUtf8, ProcessStartBytes,
                         testing::Values(BytesCase{"Latin1", "caf\xE9", "caf\xEF\xBF\xBD"},
                                         BytesCase{"OverlongSlash",
                                                   "a\xC0\xAF"
                                                   "b",
                                                   "a\xEF\xBF\xBD\xEF\xBF\xBD"
                                                   "b"}),
                         CaseName{});

struct FailureCase {
    const char* name;
    const char* file;  // below the test's folder
    int error;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ProcessStartFailure : public testing::TestWithParam<FailureCase> {};

// Each file that cannot be run is the start's error, and nothing runs in its place: neither a
// shell on a file that is no program nor a search for the name elsewhere.
TEST_P(ProcessStartFailure, GivesTheErrnoValueAndRunsNothing) {
    const TempFolder folder;
    const fs::path ran = folder.path() / "ran";
    folder.write("not executable/tool", reportingScript(ran, "ran"));
    makeExecutable(folder.write("no program/tool", "printf ran > '" + ran.string() + "'\n"));
    fs::create_directory(folder.path() / "a folder");

    const std::string path = GetParam().file[0] == '\0' ? "" : folder.expand(GetParam().file);
    EXPECT_EQ(corvane::startProcess(path), static_cast<std::uint32_t>(GetParam().error));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(ran));
}

INSTANTIATE_TEST_SUITE_P(Files, ProcessStartFailure,
                         testing::Values(FailureCase{"Missing", "{tmp}/none", ENOENT},
                                         FailureCase{"AFolder", "{tmp}/a folder", EACCES},
                                         FailureCase{"NotExecutable", "{tmp}/not executable/tool",
                                                     EACCES},
                                         FailureCase{"NoProgram", "{tmp}/no program/tool", ENOEXEC},
                                         FailureCase{"Empty", "", ENOENT}),
                         CaseName{});

// A file of this program's that stays open at a start, such as one opened without O_CLOEXEC.
class OpenFile {
public:
    explicit OpenFile(const fs::path& file)
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open() has no other form.
        : m_descriptor(::open(file.c_str(), O_RDONLY)) {}
    ~OpenFile() {
        if (m_descriptor >= 0) {
            ::close(m_descriptor);
        }
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    OpenFile(OpenFile&&) = delete;
    OpenFile& operator=(OpenFile&&) = delete;

    [[nodiscard]] bool isOpen() const { return m_descriptor >= 0; }

private:
    int m_descriptor;
};

// The fields of /proc/<pid>/stat after the name in parentheses, which may hold blanks.
std::istringstream statusFields(pid_t pid) {
    const std::string stat = textOf(fs::path("/proc") / std::to_string(pid) / "stat");
    const std::size_t nameEnd = stat.rfind(')');
    return std::istringstream(nameEnd == std::string::npos ? "" : stat.substr(nameEnd + 1));
}

// The program runs while the start has long returned, in a session of its own, with the
// environment and no file of the starter's but the standard ones; once it ends it is reaped.
TEST(ProcessStart, RunsDetachedInASessionOfItsOwnAndIsReapedWhenItEnds) {
    const TempFolder folder;
    const ScopedEnvironment variable("CORVANE_START_TEST", "handed-on");
    const fs::path held = folder.write("held open", "");
    const OpenFile open(held);
    ASSERT_TRUE(open.isOpen());
    const fs::path report = folder.path() / "report";
    const fs::path go = folder.path() / "go";
    const fs::path tool =
        folder.write("tool", reportingScript(report, "$$ $# ${CORVANE_START_TEST-unset}") +
                                 // Waits for the test, or ends after ten seconds.
                                 "i=0\nwhile [ ! -e '" + go.string() +
                                 "' ] && [ $i -lt 500 ]; do sleep 0.02; i=$((i+1)); done\n");
    makeExecutable(tool);

    ASSERT_EQ(corvane::startProcess(tool.string()), 0U);

    ASSERT_TRUE(awaitUpTo10s([&] { return fs::exists(report); })) << "nothing ran";
    std::istringstream line(textOf(report));
    pid_t pid = 0;
    int arguments = -1;
    std::string environment;
    line >> pid >> arguments >> environment;
    EXPECT_EQ(arguments, 0);
    EXPECT_EQ(environment, "handed-on");

    const fs::path process = fs::path("/proc") / std::to_string(pid);
    std::istringstream fields = statusFields(pid);
    char state = '?';
    pid_t parent = 0;
    pid_t group = 0;
    pid_t session = 0;
    fields >> state >> parent >> group >> session;
    EXPECT_NE(state, 'Z') << "it runs until the test lets it go";
    EXPECT_EQ(session, pid) << "a session of its own";
    EXPECT_NE(session, getsid(0));

    for (const fs::directory_entry& descriptor : fs::directory_iterator(process / "fd")) {
        EXPECT_NE(fs::read_symlink(descriptor.path()), held)
            << "held as " << descriptor.path().filename();
    }

    std::ofstream(go).put('\n');
    EXPECT_TRUE(awaitUpTo10s([&] { return !fs::exists(process); }))
        << "still there after it ended: not reaped";
    const pid_t waited = ::waitpid(pid, nullptr, WNOHANG);
    const int waitError = errno;
    EXPECT_EQ(waited, -1);
    EXPECT_EQ(waitError, ECHILD) << "no child of the test's any more";
}

}  // namespace
