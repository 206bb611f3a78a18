/*
 * Checks ChooseSysInfoPath, which picks the path of MSINFO32.EXE from two registry values and a
 * file lookup, and checks fileLookup on its own. Each case writes a registry file with a PATH
 * value under the MSINFO key and an MSINFO value under the Shared Tools Location key, then loads
 * it into a RecordingRegistry. The lookup passed in records every path it is asked about before
 * calling fileLookup. Each case compares the result, the keys opened in order and the paths looked
 * up, so it fixes both the answer and the steps taken to reach it.
 */
#include "about/sysinfopath.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "runtime/core/filelookup.h"
#include "tests/casename.h"
#include "tests/fixtures.h"

namespace {

using corvane::registry::RegistryError;
using testing_support::RecordingRegistry;
using testing_support::regFile;
using testing_support::TempFolder;

// Writes {tmp} with its backslashes and quotes escaped, as a quoted registry text needs.
constexpr auto kInRegistryText = TempFolder::PathForm::InRegistryText;

// The key holding PATH, the full path of the tool; it is opened first.
constexpr const char* kPathKey = R"(SOFTWARE\Microsoft\Shared Tools\MSINFO)";
// The key holding MSINFO, a folder; it is opened only when PATH gives no answer.
constexpr const char* kFolderKey = R"(SOFTWARE\Microsoft\Shared Tools Location)";

struct ChoiceCase {
    const char* name;
    // Data of the two values as a registry file writes them, or nullptr when absent; "{tmp}"
    // stands for the test's folder and "{nul}" for a NUL byte, here and below.
    const char* pathValue;
    const char* folderValue;
    // Nothing when no path is chosen. {tmp} is expanded plainly before comparing.
    std::optional<std::string> expected;
    // Subkey paths passed to open, in order.
    std::vector<std::string> keysOpened;
    // Paths passed to the lookup, in order; each is expanded before comparing.
    std::vector<std::string> lookups;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class ToolPathFixture : public testing::Test {
protected:
    // The test's folder holds tools/MSINFO32.EXE, and an empty folder empty/.
    ToolPathFixture() {
        // A real file, so a lookup in tools finds one.
        folder.write("tools/MSINFO32.EXE", "tool");
        // Exists but is empty, so a lookup there fails on the missing file rather than on the
        // folder.
        std::filesystem::create_directory(folder.path() / "empty");
    }

    // Both key lines are always written, so only the values come and go; a nullptr leaves that
    // value's line out. The text is saved as test.reg and loaded at once.
    RecordingRegistry registryWith(const char* pathValue, const char* folderValue) const {
        std::string body = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n";
        if (pathValue != nullptr) {
            body += folder.expand(std::string("\"PATH\"=") + pathValue + "\n", kInRegistryText);
        }
        body += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location]\n";
        if (folderValue != nullptr) {
            body += folder.expand(std::string("\"MSINFO\"=") + folderValue + "\n", kInRegistryText);
        }
        return RecordingRegistry(folder.write("test.reg", regFile(body)));
    }

    // The lambda captures this, so it must not outlive the fixture. It records the path before
    // answering through fileLookup.
    corvane::FileLookup recordingLookup() {
        return [this](std::string_view path) {
            lookups.emplace_back(path);
            return corvane::fileLookup(path);
        };
    }

    TempFolder folder;
    std::vector<std::string> lookups;
};

class ToolPath : public ToolPathFixture, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(ToolPath, IsChosenFromTheRegistryAndTheDisk) {
    const ChoiceCase& c = GetParam();
    RecordingRegistry registry = registryWith(c.pathValue, c.folderValue);

    const std::optional<std::string> chosen =
        corvane::ChooseSysInfoPath(registry.functions(), recordingLookup());

    // Presence is asserted first, with the chosen text printed, so a result of the wrong kind
    // stops before any text is compared.
    ASSERT_EQ(chosen.has_value(), c.expected.has_value()) << chosen.value_or("(none)");
    if (chosen.has_value()) {
        EXPECT_EQ(*chosen, folder.expand(*c.expected));
    }
    EXPECT_EQ(registry.opened, c.keysOpened);
    std::vector<std::string> expectedLookups;
    for (const std::string& lookup : c.lookups) {
        expectedLookups.push_back(folder.expand(lookup));
    }
    EXPECT_EQ(lookups, expectedLookups);
}

// When PATH is present, the folder key is never opened.
const std::vector<std::string> kFirstOnly{kPathKey};
const std::vector<std::string> kBoth{kPathKey, kFolderKey};

INSTANTIATE_TEST_SUITE_P(
    Lookups, ToolPath,
    testing::Values(
        // The full path is taken as it stands: not looked for on disk, not even when empty.
        ChoiceCase{"PathValueTakenAtOnce",
                   "\"{tmp}/elsewhere/tool\"",
                   "\"{tmp}/tools\"",
                   "{tmp}/elsewhere/tool",
                   kFirstOnly,
                   {}},
        ChoiceCase{"EmptyPathValueTaken", "\"\"", "\"{tmp}/tools\"", "", kFirstOnly, {}},
        ChoiceCase{"UnrenderedPathValueGivesEmptyPath",
                   "hex(2):43,00",
                   "\"{tmp}/tools\"",
                   "",
                   kFirstOnly,
                   {}},
        ChoiceCase{"NumberPathValueGivesItsText",
                   "dword:00000a05",
                   "\"{tmp}/tools\"",
                   "&h000A05",
                   kFirstOnly,
                   {}},
        ChoiceCase{"NeitherValue", nullptr, nullptr, std::nullopt, kBoth, {}},
        ChoiceCase{"FolderHoldsTheTool",
                   nullptr,
                   "\"{tmp}/tools\"",
                   "{tmp}/tools\\MSINFO32.EXE",
                   kBoth,
                   {"{tmp}/tools\\MSINFO32.EXE"}},
        // Joined as it stands, so the lookup gets two backslashes in a row.
        ChoiceCase{"FolderEndingInBackslash",
                   nullptr,
                   "\"{tmp}/tools\\\\\"",
                   "{tmp}/tools\\\\MSINFO32.EXE",
                   kBoth,
                   {"{tmp}/tools\\\\MSINFO32.EXE"}},
        ChoiceCase{"FolderWithoutTheTool",
                   nullptr,
                   "\"{tmp}/empty\"",
                   std::nullopt,
                   kBoth,
                   {"{tmp}/empty\\MSINFO32.EXE"}},
        ChoiceCase{"FolderNotThere",
                   nullptr,
                   "\"{tmp}/none\"",
                   std::nullopt,
                   kBoth,
                   {"{tmp}/none\\MSINFO32.EXE"}},
        // The system would end the path at the NUL and find the tool there, which is not the
        // file that the path names.
        ChoiceCase{"FolderWithNulNamesNoFile",
                   nullptr,
                   "\"{tmp}/tools/MSINFO32.EXE{nul}/none\"",
                   std::nullopt,
                   kBoth,
                   {"{tmp}/tools/MSINFO32.EXE{nul}/none\\MSINFO32.EXE"}},
        // An unrendered folder is empty, which leaves the tool's name under the root folder.
        ChoiceCase{
            "UnrenderedFolder", nullptr, "hex(2):43,00", std::nullopt, kBoth, {"\\MSINFO32.EXE"}}),
    CaseName{});

using ToolPathError = ToolPathFixture;

// hex(1) with no bytes makes reading PATH throw. Only the first key was opened, and nothing was
// looked up.
TEST_F(ToolPathError, InTheFirstLookupEndsTheChoiceBeforeTheSecond) {
    RecordingRegistry registry = registryWith("hex(1):", "\"{tmp}/tools\"");
    EXPECT_THROW(corvane::ChooseSysInfoPath(registry.functions(), recordingLookup()),
                 RegistryError);
    EXPECT_EQ(registry.opened, kFirstOnly);
    EXPECT_TRUE(lookups.empty());
}

// The same fault in MSINFO throws after both opens, still before any lookup.
TEST_F(ToolPathError, InTheSecondLookupEndsTheChoiceBeforeTheFileLookup) {
    RecordingRegistry registry = registryWith(nullptr, "hex(1):");
    EXPECT_THROW(corvane::ChooseSysInfoPath(registry.functions(), recordingLookup()),
                 RegistryError);
    EXPECT_EQ(registry.opened, kBoth);
    EXPECT_TRUE(lookups.empty());
}

// ---- The file lookup -----------------------------------------------------------------------

TEST(FileLookup, FindsOnlyAFileAtAnAbsolutePathAndTakesBackslashesAsSeparators) {
    // fileLookup answers with the found file's name alone, or an empty text. Spaces and semicolons
    // in a path, and backslashes as separators, do not stop it; a folder, a missing file and an
    // empty path give an empty text.
    const TempFolder folder;
    folder.write("a b;c/Tool.exe", "x");
    const std::string root = folder.path().string();

    EXPECT_EQ(corvane::fileLookup(root + "/a b;c/Tool.exe"), "Tool.exe");
    EXPECT_EQ(corvane::fileLookup(root + "\\a b;c\\Tool.exe"), "Tool.exe");
    EXPECT_EQ(corvane::fileLookup(root + "/a b;c"), "") << "a folder is no file";
    EXPECT_EQ(corvane::fileLookup(root + "/a b;c/tool.exe.none"), "");
    EXPECT_EQ(corvane::fileLookup(""), "");

    // Relative to the current folder, where the file is: still not found.
    struct InFolder {
        // Saved before the change, so that the destructor can restore it.
        std::filesystem::path saved = std::filesystem::current_path();
        explicit InFolder(const std::filesystem::path& folder) {
            std::filesystem::current_path(folder);
        }
        // cwd is destroyed before folder, so the old current folder comes back before the
        // temporary one is removed.
        ~InFolder() { std::filesystem::current_path(saved); }
        InFolder(const InFolder&) = delete;
        InFolder& operator=(const InFolder&) = delete;
        InFolder(InFolder&&) = delete;
        InFolder& operator=(InFolder&&) = delete;
    } const cwd(folder.path());
    // The file is right there, yet a relative path is not found.
    EXPECT_EQ(corvane::fileLookup("a b;c/Tool.exe"), "");
    // pathFromText gives no path for a relative text.
    EXPECT_FALSE(corvane::pathFromText("a b;c\\Tool.exe").has_value());
}

}  // namespace
