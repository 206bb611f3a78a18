// The file lookup's Windows form: normal files only, by the exact path.
#include <gtest/gtest.h>

#include "runtime/core/win32api.h"

#include <string>
#include <utility>

#include "runtime/core/filelookup.h"
#include "tests/casename.h"
#include "tests/fixtures.h"

namespace {

// One row of the test: the attributes the file is given and whether the lookup should return its
// name.
struct AttributeCase {
    const char* name;
    DWORD attributes;
    // The file's name when the lookup finds it, otherwise empty.
    bool found;
};

// With this, gtest prints a row by its name instead of by its raw bytes.
void PrintTo(const AttributeCase& c, std::ostream* os) { *os << c.name; }

// Gives a file other attributes for one test, and normal ones back when it goes: a read-only
// file would stay behind when its folder is removed.
class ScopedAttributes {
public:
    // m_set records whether SetFileAttributesA succeeded, so the test can assert it before
    // trusting the lookup's answer.
    ScopedAttributes(std::string file, DWORD attributes)
        : m_file(std::move(file)), m_set(SetFileAttributesA(m_file.c_str(), attributes) != 0) {}
    // The destructor resets the file even if setting the attributes failed.
    ~ScopedAttributes() { SetFileAttributesA(m_file.c_str(), FILE_ATTRIBUTE_NORMAL); }
    ScopedAttributes(const ScopedAttributes&) = delete;
    ScopedAttributes& operator=(const ScopedAttributes&) = delete;
    // With copying and moving deleted, only one object ever resets the file.
    ScopedAttributes(ScopedAttributes&&) = delete;
    ScopedAttributes& operator=(ScopedAttributes&&) = delete;

    [[nodiscard]] bool set() const { return m_set; }

private:
    std::string m_file;
    bool m_set;
};

class FileLookupAttributes : public testing::TestWithParam<AttributeCase> {};

TEST_P(FileLookupAttributes, FindsNormalFilesOnly) {
    const testing_support::TempFolder folder;
    const std::string file = folder.write("MSINFO32.EXE", "x").string();
    // Declared after folder, so it is destroyed first and the attributes are back to normal before
    // the folder is removed.
    const ScopedAttributes attributes(file, GetParam().attributes);
    ASSERT_TRUE(attributes.set());
    EXPECT_EQ(corvane::fileLookup(file), GetParam().found ? "MSINFO32.EXE" : "");
}

// Read-only and archive files count as normal files, while hidden and system files are not found.
INSTANTIATE_TEST_SUITE_P(Windows, FileLookupAttributes,
                         testing::Values(AttributeCase{"Normal", FILE_ATTRIBUTE_NORMAL, true},
                                         AttributeCase{"ReadOnly", FILE_ATTRIBUTE_READONLY, true},
                                         AttributeCase{"Archive", FILE_ATTRIBUTE_ARCHIVE, true},
                                         AttributeCase{"Hidden", FILE_ATTRIBUTE_HIDDEN, false},
                                         AttributeCase{"System", FILE_ATTRIBUTE_SYSTEM, false}),
                         CaseName{});

// Only the exact path of a file finds it, and the result is the file's name alone.
TEST(FileLookupPath, IsExact) {
    const testing_support::TempFolder folder;
    const std::string root = folder.path().string();
    folder.write("Caf\xE9 tools\\MSINFO32.EXE", "x");
    EXPECT_EQ(corvane::fileLookup(root + "\\Caf\xE9 tools\\MSINFO32.EXE"), "MSINFO32.EXE");
    EXPECT_EQ(corvane::fileLookup(root + "\\Caf\xE9 tools\\MS*.EXE"), "") << "no wildcards";
    EXPECT_EQ(corvane::fileLookup(root + "\\Caf\xE9 tools\\MSINFO32.EX?"), "") << "no wildcards";
    EXPECT_EQ(corvane::fileLookup(root + "\\Caf\xE9 tools"), "") << "a folder is no file";
}

}  // namespace
