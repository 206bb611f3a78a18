#include "runtime/core/registry/memoryregistry.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/casename.h"
#include "tests/fixtures.h"

namespace {

using corvane::registry::Key;
using corvane::registry::kHKeyLocalMachine;
using corvane::registry::MemoryRegistry;
using corvane::registry::Status;
using testing_support::regFile;
using testing_support::registryFrom;
using testing_support::Value;
using testing_support::valueOf;

// ---- The registry's answers ----------------------------------------------------------------

class ReadOnlyRegistry : public testing::Test {
protected:
    MemoryRegistry registry = registryFrom(
        regFile("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Maker\\Tool]\n\"V\"=\"abc\"\n@=hex:01,02\n"));
    Key key = 0;
};

TEST_F(ReadOnlyRegistry, OpensWithReadingRightsAndRefusesAnyRightToChange) {
    using namespace corvane::registry;
    EXPECT_EQ(registry.regOpenKeyEx(kHKeyLocalMachine, "SOFTWARE\\Maker\\Tool", 0, kKeyRead, &key),
              kSuccess);
    EXPECT_NE(key, 0U);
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

TEST_F(ReadOnlyRegistry, KeysAboveAKeyExistAndPathsWithEmptyNamesDoNot) {
    using namespace corvane::registry;
    EXPECT_EQ(registry.regOpenKeyEx(kHKeyLocalMachine, "software\\MAKER", 0, kKeyRead, &key),
              kSuccess);
    Key below = 0;
    EXPECT_EQ(registry.regOpenKeyEx(key, "Tool", 0, kKeyRead, &below), kSuccess);
    EXPECT_NE(below, key);
    for (const char* path : {"\\SOFTWARE", "SOFTWARE\\", "SOFTWARE\\\\Maker", "SOFT"}) {
        EXPECT_EQ(registry.regOpenKeyEx(kHKeyLocalMachine, path, 0, kKeyRead, &key), kFileNotFound)
            << path;
    }
    EXPECT_EQ(registry.regOpenKeyEx(0x1234, "SOFTWARE", 0, kKeyRead, &key), kInvalidHandle);
}

TEST_F(ReadOnlyRegistry, QueryAnswersSizeTooSmallAndMissingAsWindowsDoes) {
    using namespace corvane::registry;
    ASSERT_EQ(registry.regOpenKeyEx(kHKeyLocalMachine, "SOFTWARE\\Maker\\Tool", 0, kKeyRead, &key),
              kSuccess);
    std::uint32_t type = 0;
    std::uint32_t count = 0;
    EXPECT_EQ(registry.regQueryValueEx(key, "V", nullptr, &type, nullptr, &count), kSuccess);
    EXPECT_EQ(type, kRegSz);
    EXPECT_EQ(count, 4U) << "the size alone, with the NUL";

    std::vector<unsigned char> buffer(3, '-');
    count = 3;
    EXPECT_EQ(registry.regQueryValueEx(key, "V", nullptr, &type, buffer.data(), &count), kMoreData);
    EXPECT_EQ(count, 4U);

    buffer.assign(8, '-');
    count = 8;
    EXPECT_EQ(registry.regQueryValueEx(key, nullptr, nullptr, &type, buffer.data(), &count),
              kSuccess);
    EXPECT_EQ(type, kRegBinary);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + count), std::string("\x01\x02"));

    EXPECT_EQ(registry.regQueryValueEx(key, "W", nullptr, &type, nullptr, &count), kFileNotFound);
    const std::uint32_t reserved = 0;
    EXPECT_EQ(registry.regQueryValueEx(key, "V", &reserved, &type, nullptr, &count),
              kInvalidParameter);
}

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

TEST_F(ReadOnlyRegistry, AKeyOpenedWithoutTheRightToQueryCannotBeRead) {
    using namespace corvane::registry;
    ASSERT_EQ(registry.regOpenKeyEx(kHKeyLocalMachine, "SOFTWARE\\Maker\\Tool", 0, 0, &key),
              kSuccess);
    std::uint32_t count = 0;
    EXPECT_EQ(registry.regQueryValueEx(key, "V", nullptr, nullptr, nullptr, &count), kAccessDenied);
}

// ---- Sizes of data -------------------------------------------------------------------------

constexpr std::uint32_t kLargestCount = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t kFourGiB = std::size_t{1} << 32U;

struct SizeCase {
    const char* name;
    std::size_t size;       // of the value's data
    bool buffer;            // false: only the size is asked
    std::uint32_t offered;  // the byte count going in
    Status status;
    std::uint32_t count;  // the byte count coming out
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class DataSize : public testing::TestWithParam<SizeCase> {};

TEST_P(DataSize, IsAnsweredAsWindowsDoesAndNeverCutToThirtyTwoBits) {
    const SizeCase& c = GetParam();
    unsigned char buffer = 0;
    std::uint32_t count = c.offered;
    EXPECT_EQ(corvane::registry::dataSizeAnswer(c.size, c.buffer ? &buffer : nullptr, &count),
              c.status);
    EXPECT_EQ(count, c.count);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DataSize,
    testing::Values(
        SizeCase{"SizeAlone", 4, false, 0, corvane::registry::kSuccess, 4},
        SizeCase{"FillsTheBuffer", 1024, true, 1024, corvane::registry::kSuccess, 1024},
        SizeCase{"OneByteOverTheBuffer", 1025, true, 1024, corvane::registry::kMoreData, 1025},
        SizeCase{"LargestCountThatFits", kLargestCount, true, kLargestCount,
                 corvane::registry::kSuccess, kLargestCount},
        // Cut to 32 bits these pass for 10 bytes and for none, and 4 GiB would be copied.
        SizeCase{"FourGiBAndTenBytes", kFourGiB + 10, true, 1024, corvane::registry::kMoreData,
                 kLargestCount},
        SizeCase{"FourGiBIntoTheLargestBuffer", kFourGiB, true, kLargestCount,
                 corvane::registry::kMoreData, kLargestCount},
        SizeCase{"SizeAloneOfFourGiBAndTenBytes", kFourGiB + 10, false, 0,
                 corvane::registry::kMoreData, kLargestCount}),
    CaseName{});

// ---- Keys and values in their tables ---------------------------------------------------------

// Keys are found by their whole path: a key is not taken for another whose path starts the same,
// and keys above a stored one exist however the stored paths sort around them.
TEST(StoredKeys, AreFoundByTheirWholePathAndMakeTheKeysAboveThem) {
    MemoryRegistry registry =
        registryFrom(regFile("[HKEY_LOCAL_MACHINE\\a1]\n@=\"a1\"\n"
                             "[HKEY_LOCAL_MACHINE\\a\\b\\c]\n@=\"c\"\n"
                             "[HKEY_LOCAL_MACHINE\\ab]\n@=\"ab\"\n"));
    struct Expected {
        const char* path;
        bool exists;
        const char* value;  // the default value's text, or nullptr
    };
    for (const Expected& e : {Expected{"a", true, nullptr}, Expected{R"(A\B)", true, nullptr},
                              Expected{R"(a\b\c)", true, "c"}, Expected{"a1", true, "a1"},
                              Expected{"AB", true, "ab"}, Expected{R"(a\b\c\d)", false, nullptr},
                              Expected{R"(a\c)", false, nullptr}, Expected{"b", false, nullptr}}) {
        SCOPED_TRACE(e.path);
        Key key = 0;
        EXPECT_EQ(
            registry.regOpenKeyEx(kHKeyLocalMachine, e.path, 0, corvane::registry::kKeyRead, &key),
            e.exists ? corvane::registry::kSuccess : corvane::registry::kFileNotFound);
        const std::optional<Value> value = valueOf(registry, e.path, "");
        if (e.value == nullptr) {
            EXPECT_EQ(value, std::nullopt);
        } else {
            EXPECT_EQ(value, (Value{corvane::registry::kRegSz, std::string(e.value) + '\0'}));
        }
    }
}

// A key named in several sections is one key with the values of all of them; of a value set
// twice, the last stays, whatever order the keys and names sort in.
TEST(StoredKeys, NamedTwiceHoldTheValuesOfBothAndTheLastOfEachName) {
    MemoryRegistry registry =
        registryFrom(regFile("[HKEY_LOCAL_MACHINE\\K]\n\"b\"=\"1\"\n\"A\"=\"1\"\n"
                             "[HKEY_LOCAL_MACHINE\\J]\n\"a\"=\"j\"\n"
                             "[HKEY_LOCAL_MACHINE\\k]\n\"a\"=\"2\"\n\"C\"=\"2\"\n"));
    EXPECT_EQ(valueOf(registry, "K", "a"), (Value{1, std::string("2\0", 2)}));
    EXPECT_EQ(valueOf(registry, "K", "B"), (Value{1, std::string("1\0", 2)}));
    EXPECT_EQ(valueOf(registry, "K", "c"), (Value{1, std::string("2\0", 2)}));
    EXPECT_EQ(valueOf(registry, "J", "A"), (Value{1, std::string("j\0", 2)}));
}

// Values of one name that hold nothing at all share their place in the registry's text, so only
// the order they were set in tells which came last: a sort that broke ties by place kept any one.
// Many of them, since a sort may order a few elements by another method than many.
TEST(StoredKeys, OfValuesOfOneNameTheLastSetStaysThoughTheyHoldNothing) {
    for (const std::size_t count : {2U, 16U, 17U, 100U, 1000U}) {
        SCOPED_TRACE(count);
        MemoryRegistry::Builder builder;
        const MemoryRegistry::Builder::KeyId key = builder.addKey("k");
        for (std::size_t i = 1; i < count; ++i) {
            builder.setValue(key, "", corvane::registry::kRegBinary, "");
        }
        builder.setValue(key, "", corvane::registry::kRegSz, std::string("new\0", 4));
        builder.setValue(key, "other", corvane::registry::kRegBinary, "");
        MemoryRegistry registry = std::move(builder).build();
        EXPECT_EQ(valueOf(registry, "k", ""), (Value{1, std::string("new\0", 4)}));

        MemoryRegistry::Builder reversed;
        const MemoryRegistry::Builder::KeyId again = reversed.addKey("k");
        reversed.setValue(again, "", corvane::registry::kRegSz, std::string("old\0", 4));
        for (std::size_t i = 1; i < count; ++i) {
            reversed.setValue(
                again, "",
                i + 1 == count ? corvane::registry::kRegDword : corvane::registry::kRegBinary, "");
        }
        MemoryRegistry last = std::move(reversed).build();
        EXPECT_EQ(valueOf(last, "k", ""), (Value{corvane::registry::kRegDword, ""}));
    }
}

// A key 512 levels deep, of the longest names, opens one level at a time from the root as it
// does in one step.
TEST(StoredKeys, TheDeepestKeyOpensLevelByLevel) {
    std::string path;
    for (int level = 0; level < 512; ++level) {
        path += (level == 0 ? "" : "\\") + std::string(255, static_cast<char>('a' + level % 26));
    }
    MemoryRegistry registry =
        registryFrom(regFile("[HKEY_LOCAL_MACHINE\\" + path + "]\n\"V\"=\"deep\"\n"));
    Key key = kHKeyLocalMachine;
    for (int level = 0; level < 512; ++level) {
        Key below = 0;
        ASSERT_EQ(registry.regOpenKeyEx(
                      key, std::string(255, static_cast<char>('A' + level % 26)).c_str(), 0,
                      corvane::registry::kKeyRead, &below),
                  corvane::registry::kSuccess)
            << level;
        key = below;
    }
    std::uint32_t count = 0;
    EXPECT_EQ(registry.regQueryValueEx(key, "v", nullptr, nullptr, nullptr, &count),
              corvane::registry::kSuccess);
    EXPECT_EQ(count, 5U);
    EXPECT_EQ(valueOf(registry, path, "V"), (Value{1, std::string("deep\0", 5)}));
}

}  // namespace
