#include "runtime/core/registry/cappedfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "tests/casename.h"
#include "tests/fixtures.h"

namespace {

using corvane::FileProblem;
using testing_support::TempFolder;

constexpr std::size_t kCap = 1000;

// A stream that holds `size` bytes of 'x' and hands them over at most `piece` at a time, however
// much room it is offered, as a file read in pieces does.
struct Stream {
    std::size_t size = 0;
    std::size_t piece = 0;
    std::size_t given = 0;

    std::size_t operator()(char* into, std::size_t count) {
        const std::size_t n = std::min({count, piece, size - given});
        std::fill_n(into, n, 'x');
        given += n;
        return n;
    }
};

struct StreamCase {
    const char* name;
    std::uintmax_t expected;  // the size that the file had when it was opened
    std::size_t size;         // the bytes it holds when it is read
    std::size_t piece;
    std::variant<std::size_t, FileProblem> result;  // the bytes read, or the problem
};

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class CappedStream : public testing::TestWithParam<StreamCase> {};

// The size that the file had when it was opened only says how much room to take first: what
// counts is what the read finds, and it never reads more than one byte past the cap.
TEST_P(CappedStream, GivesEveryByteUpToTheCapAndRefusesMore) {
    const StreamCase& c = GetParam();
    Stream stream{c.size, c.piece};
    const auto read = corvane::readCappedStream(kCap, c.expected, std::ref(stream));
    if (const auto* size = std::get_if<std::size_t>(&c.result)) {
        ASSERT_TRUE(std::holds_alternative<std::string>(read));
        EXPECT_EQ(std::get<std::string>(read), std::string(*size, 'x'));
    } else {
        ASSERT_TRUE(std::holds_alternative<FileProblem>(read));
        EXPECT_EQ(std::get<FileProblem>(read), std::get<FileProblem>(c.result));
    }
    EXPECT_LE(stream.given, kCap + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, CappedStream,
    testing::Values(StreamCase{"AsExpected", 100, 100, 7, std::size_t{100}},
                    StreamCase{"Empty", 0, 0, 7, std::size_t{0}},
                    StreamCase{"AtTheCap", kCap, kCap, 64, kCap},
                    StreamCase{"ShrunkSinceOpened", 500, 20, 7, std::size_t{20}},
                    // Grown between the check of its size and the read.
                    StreamCase{"GrownBelowTheCap", 10, 900, 7, std::size_t{900}},
                    StreamCase{"GrownToTheCap", 10, kCap, 1, kCap},
                    StreamCase{"GrownPastTheCap", 10, kCap + 1, 3, FileProblem::TooLarge},
                    StreamCase{"GrownFarPastTheCapInOnePiece", kCap, 100 * kCap, 100 * kCap,
                               FileProblem::TooLarge}),
    CaseName{});

// A file read whole comes back in room for its bytes and one more, not in a buffer grown by
// doubling past them: the registry file keeps the text for the rest of the run.
TEST(CappedFile, HoldsNoMoreRoomThanTheFileAndOneByte) {
    const TempFolder folder;
    for (const std::size_t size : {std::size_t{0}, std::size_t{65535}, std::size_t{65536},
                                   std::size_t{4194302}, std::size_t{4194304}}) {
        SCOPED_TRACE(size);
        const auto file = folder.write("file", std::string(size, ';'));
        const auto read = corvane::readCappedFile(file, 4194304);
        ASSERT_TRUE(std::holds_alternative<std::string>(read));
        EXPECT_EQ(std::get<std::string>(read).size(), size);
        EXPECT_LE(std::get<std::string>(read).capacity(), std::max<std::size_t>(size + 1, 15));
    }
}

}  // namespace
