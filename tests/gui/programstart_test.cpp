// The run time's program start: the file at a full path runs itself, and every path that names
// no program to run is an error in words.
#include "runtime/programstart.h"

#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "runtime/forms.h"
#include "tests/casename.h"
#include "tests/fixtures.h"

namespace {

namespace fs = std::filesystem;
using testing_support::makeExecutable;
using testing_support::TempFolder;

// From a folder whose name holds a blank and a ';': a shell would split the path there, so a run
// that reports its own full path and no arguments had none.
TEST(ProgramStart, RunsTheFileItselfOnceWithNoArguments) {
    const TempFolder folder;
    const fs::path log = folder.path() / "ran.log";
    const fs::path program =
        folder.write("tool dir; x/run me",
                     "#!/bin/sh\nprintf '%s|%s\\n' \"$0\" \"$#\" >> '" + log.string() + "'\n");
    makeExecutable(program);

    forms::startProgram(program.string());

    const auto logText = [&] {
        std::ifstream in(log);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (int waited = 0; waited < 5000 && logText().empty(); waited += 20) {
        QTest::qWait(20);
    }
    QTest::qWait(200);  // time enough for a second run to show
    EXPECT_EQ(logText(), program.string() + "|0\n");
}

struct StartCase {
    const char* name;
    const char* path;  // "{tmp}" is the test's folder, "{nul}" a NUL byte
    const char* message;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class ProgramStartFailure : public testing::TestWithParam<StartCase> {};

TEST_P(ProgramStartFailure, IsAnErrorInWords) {
    const TempFolder folder;
    folder.write("plain", "#!/bin/sh\n");
    const std::string path = folder.expand(GetParam().path);
    std::string message = GetParam().message;
    if (auto at = message.find("{path}"); at != std::string::npos) {
        message.replace(at, 6, path);
    }
    try {
        forms::startProgram(path);
        ADD_FAILURE() << "started";
    } catch (const forms::Error& error) {
        EXPECT_EQ(std::string(error.what()), message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ProgramStartFailure,
    testing::Values(
        StartCase{"Empty", "", "No program was named to start."},
        StartCase{"Relative", "prog/run", "The program \"{path}\" is not named by a full path."},
        StartCase{"Missing", "{tmp}/none", "The program \"{path}\" cannot be started."},
        StartCase{"NotExecutable", "{tmp}/plain", "The program \"{path}\" cannot be started."},
        StartCase{"AFolder", "{tmp}", "The program \"{path}\" cannot be started."},
        // The system would end the path at the NUL and start the file before it.
        StartCase{"HoldsANul", "{tmp}/plain{nul}/x",
                  "A program path that holds a NUL character names no program."}),
    CaseName{});

}  // namespace
