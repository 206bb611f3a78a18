// The program start's Windows form, on programs built with the tests.
#include "runtime/core/processstart.h"

#include <gtest/gtest.h>

#include "runtime/core/win32api.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "tests/fixtures.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;

// The program that startedprogram.cpp builds, beside this test's own executable.
fs::path startedProgram() {
    std::string self(MAX_PATH, '\0');
    self.resize(GetModuleFileNameA(nullptr, self.data(), MAX_PATH));
    return fs::path(self).parent_path() / "started_program.exe";
}

// The whole text of a file once the started program has written it, or nothing after seconds.
std::optional<std::string> awaitReport(const fs::path& file, const std::string& lastLine) {
    for (int waited = 0; waited < 400; ++waited) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().find(lastLine) != std::string::npos) {
            return text.str();
        }
        Sleep(50);
    }
    return std::nullopt;
}

class ProcessStart : public testing::Test {
protected:
    // A copy of the started program in the test's folder, under the given name.
    std::string program(const std::string& name) {
        const fs::path copy = folder.path() / name;
        fs::copy_file(startedProgram(), copy);
        return copy.string();
    }

    TempFolder folder{"corvane start"};
};

// A blank in the path is part of the file's name: the program that the path names as a whole is
// the one started, never the one named by the text before the blank.
TEST_F(ProcessStart, StartsTheWholePathInANormalWindowWithoutWaiting) {
    const std::string path = program("tool with blank.exe");
    const std::string before = program("tool.exe");

    ASSERT_EQ(corvane::startProcess(path), 0U);

    const std::optional<std::string> started = awaitReport(path + ".started", "\n");
    ASSERT_TRUE(started.has_value()) << "the program did not start";
    // STARTF_USESHOWWINDOW, then SW_SHOWNORMAL; then the command line: the path in quotes.
    EXPECT_EQ(*started, "1 1\n\"" + path + "\"\n");
    EXPECT_FALSE(fs::exists(before + ".started"));

    // The start has returned while the program still waits to be released.
    std::ofstream(path + ".go").put('\n');
    const std::optional<std::string> ended = awaitReport(path + ".started", "released\n");
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->substr(started->size()), "released\n");
}

TEST_F(ProcessStart, FailsWithTheSystemsCode) {
    const fs::path notProgram = folder.write("notes.exe", "no program\r\n");
    EXPECT_EQ(corvane::startProcess((folder.path() / "none.exe").string()),
              static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND));
    EXPECT_NE(corvane::startProcess(folder.path().string()), 0U) << "a folder";
    EXPECT_NE(corvane::startProcess(notProgram.string()), 0U) << "a file that is no program";
    EXPECT_NE(corvane::startProcess(""), 0U);
}

}  // namespace
