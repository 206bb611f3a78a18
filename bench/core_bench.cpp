// The core's conversions and calculations beside the C library doing the same work: strtod to
// read, snprintf("%.15G") to write, and the bare multiplication or division between them. Both
// sides get the same inputs; the table at the end gives each operation's time per call and the
// ratio of ours to the baseline.
//
// Then the registry file at its worst: files of the largest size that loads, each built to load
// as slowly or into as much memory as one shape of file can, loaded as the About window's first
// press loads one. Beside the time, each gives the most memory the load held at once and the
// memory that the loaded registry keeps, counted by this program's own operator new.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "calculators/motion.h"
#include "runtime/core/numbertext.h"
#include "runtime/core/registry/registryfile.h"
#include "tests/utf16le.h"

// ---- Memory held, counted at every allocation ----------------------------------------------

namespace {

std::atomic<std::size_t> heldBytes{0};
std::atomic<std::size_t> mostHeldBytes{0};

// Each block starts with its size, so that a delete knows what it gives back.
constexpr std::size_t kHeader = alignof(std::max_align_t);

}  // namespace

void* operator new(std::size_t size) {
    void* block = std::malloc(size + kHeader);  // NOLINT(cppcoreguidelines-no-malloc)
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    *static_cast<std::size_t*>(block) = size;
    const std::size_t held = heldBytes += size;
    std::size_t most = mostHeldBytes;
    while (held > most && !mostHeldBytes.compare_exchange_weak(most, held)) {
    }
    return static_cast<char*>(block) + kHeader;
}

// GCC takes the block for one that operator new handed out, and warns that free() cannot take
// it back, or, where it inlines this into a container's code, that the size before it lies
// outside that container's node; it is the block that malloc() gave operator new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#pragma GCC diagnostic ignored "-Warray-bounds"
void operator delete(void* pointer) noexcept {
    if (pointer == nullptr) {
        return;
    }
    void* block = static_cast<char*>(pointer) - kHeader;
    heldBytes -= *static_cast<std::size_t*>(block);
    std::free(block);  // NOLINT(cppcoreguidelines-no-malloc)
}
#pragma GCC diagnostic pop

void operator delete(void* pointer, std::size_t /*size*/) noexcept { operator delete(pointer); }

namespace {

using testing_support::utf16Le;
using Texts = std::pair<std::string, std::string>;

// What users type: small figures, decimals, a long fraction, signs and exponents.
const std::vector<std::string> kTexts = {
    "60",
    "7",
    "0.5",
    "150",
    "2.5",
    "1234.5678",
    "-42",
    "1e-5",
    "100.0",
    "6.02214076E+23",
    "0.000123456789",
    "3.14159265358979",
};

// What the calculations write: exact and inexact results, plain and with an exponent.
const std::vector<double> kValues = {
    420.0,    675.92448,     2.5,   1.0 / 3.0,         0.1 + 0.2, 12.5,
    -0.00042, 6.02214076e23, 1e300, 123456789012345.0, 96.56064,  1e-7,
};

const std::vector<Texts> kPairs = {
    {"60", "7"},
    {"150", "2.5"},
    {"100", "8"},
    {"1234.5678", "3.14159265358979"},
    {"6.02214076E+23", "1e-5"},
    {"-42", "0.000123456789"},
};

double cRead(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

std::array<char, 32> cWrite(double value) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.15G", value);
    return text;
}

template <class Input, class Operation>
void overInputs(benchmark::State& state, const std::vector<Input>& inputs, Operation operation) {
    for (auto _ : state) {
        for (const Input& input : inputs) {
            benchmark::DoNotOptimize(operation(input));
        }
    }
    state.counters["calls"] = static_cast<double>(inputs.size());
}

// Registers one operation twice, ours and the baseline, under "<operation>/ours" and
// "<operation>/baseline".
template <class Input, class Ours, class Baseline>
void compare(std::vector<std::string>& operations, const std::string& operation,
             const std::vector<Input>& inputs, Ours ours, Baseline baseline) {
    operations.push_back(operation);
    benchmark::RegisterBenchmark(
        (operation + "/ours").c_str(),
        [&inputs, ours](benchmark::State& state) { overInputs(state, inputs, ours); });
    benchmark::RegisterBenchmark(
        (operation + "/baseline").c_str(),
        [&inputs, baseline](benchmark::State& state) { overInputs(state, inputs, baseline); });
}

// The console output as usual, then one line per operation: ours against the baseline.
class ComparingReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, as the library's own reporter does.
    explicit ComparingReporter(std::vector<std::string> operations)
        : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Defaults : OO_Tabular),
          m_operations(std::move(operations)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median)) {
                continue;
            }
            const auto calls = run.counters.find("calls");
            const double perCall =
                run.GetAdjustedCPUTime() / (calls != run.counters.end() ? calls->second.value : 1);
            Timing& timing = m_timings[run.run_name.str()];
            if (median || !timing.fromMedian) {
                timing = {perCall, median};
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-18s %12s %12s %8s\n", "operation", "ours ns", "baseline ns", "ratio");
        for (const std::string& operation : m_operations) {
            const auto ours = m_timings.find(operation + "/ours");
            const auto baseline = m_timings.find(operation + "/baseline");
            if (ours == m_timings.end() || baseline == m_timings.end()) {
                continue;
            }
            const double ratio = ours->second.nanoseconds / baseline->second.nanoseconds;
            std::printf("%-18s %12.1f %12.1f %8.2f%s\n", operation.c_str(),
                        ours->second.nanoseconds, baseline->second.nanoseconds, ratio,
                        ratio > 1.0 ? "  slower than the baseline" : "");
        }
    }

private:
    struct Timing {
        double nanoseconds = 0;
        bool fromMedian = false;
    };
    std::vector<std::string> m_operations;
    std::map<std::string, Timing> m_timings;
};

// ---- The registry file at its worst ------------------------------------------------------------

constexpr std::size_t kMiB = std::size_t{1024} * 1024;

// A short name that no other of the file has, whatever the case of its letters: the number in
// characters that a name may hold.
std::string distinctName(std::size_t number) {
    constexpr std::string_view kCharacters = "abcdefghijklmnopqrstuvwxyz0123456789-_.+~!$%&()";
    std::string name;
    do {
        name.push_back(kCharacters[number % kCharacters.size()]);
        number /= kCharacters.size();
    } while (number != 0);
    return name;
}

// How a file's text is written: as most editors write it, or as Windows' registry editor does,
// in UTF-16LE after its byte-order mark.
enum class Encoding { Utf8, Utf16Le };

// A file of the header and then lines from `line` (given each line's number), up to the largest
// size that loads.
std::string largestFile(const std::function<std::string(std::size_t)>& line,
                        std::string_view lastLines = {}, Encoding encoding = Encoding::Utf8) {
    const auto encode = [encoding](std::string_view text) {
        return encoding == Encoding::Utf16Le ? utf16Le(text) : std::string(text);
    };
    std::string text = encoding == Encoding::Utf16Le ? "\xFF\xFE" : "";
    text.reserve(corvane::registry::kMaxRegistryFileSize);
    text += encode("Windows Registry Editor Version 5.00\r\n\r\n");
    const std::string last = encode(lastLines);
    const std::size_t room = corvane::registry::kMaxRegistryFileSize - last.size();
    for (std::size_t number = 0;; ++number) {
        const std::string next = encode(line(number));
        if (text.size() + next.size() > room) {
            break;
        }
        text += next;
    }
    text += last;
    return text;
}

// Keys 511 levels deep, each name one or two characters and each key a new one: the most keys a
// file can name.
std::string deepKeys(std::size_t number) {
    std::string line = "[HKEY_LOCAL_MACHINE\\" + distinctName(number);
    for (int level = 1; level < 511; ++level) {
        line += "\\k";
    }
    return line + "]\r\n";
}

// A character of the CJK block in UTF-8: three bytes, where UTF-16 takes two.
std::string cjkCharacter(char32_t offset) {
    const char32_t code = 0x4E00 + offset;
    return {static_cast<char>(0xE0U | code >> 12U), static_cast<char>(0x80U | (code >> 6U & 0x3FU)),
            static_cast<char>(0x80U | (code & 0x3FU))};
}

// A name of 85 CJK characters that no other of the file has: 255 bytes once decoded, within the
// limit of 255 on a key's name whether that counts characters or bytes.
std::string cjkName(std::size_t number) {
    constexpr std::size_t kLength = 85;
    constexpr char32_t kFiller = 0x2000;  // beyond the characters that the short name turns into
    std::string name;
    std::size_t characters = 0;
    for (const char c : distinctName(number)) {
        name += cjkCharacter(static_cast<unsigned char>(c));
        ++characters;
    }
    for (; characters < kLength; ++characters) {
        name += cjkCharacter(kFiller);
    }
    return name;
}

// Keys 511 levels deep, each name as many CJK characters as it may hold: two bytes each in the
// UTF-16 file, three in the UTF-8 text it is decoded to, so the text grows by half.
std::string deepCjkKeys(std::size_t number) {
    const std::string deeper = cjkName(0);
    // Appended rather than joined with +, which GCC 12 wrongly warns about here (-Wrestrict).
    std::string line = "[HKEY_LOCAL_MACHINE\\";
    line += cjkName(number);
    for (int level = 1; level < 511; ++level) {
        line += '\\';
        line += deeper;
    }
    return line + "]\r\n";
}

// The same keys, each one level down from the root.
std::string shallowKeys(std::size_t number) { return "[HKLM\\" + distinctName(number) + "]\r\n"; }

// Values of one key, each of a new short name and no data but its NUL.
std::string manyValues(std::size_t number) {
    if (number == 0) {
        return "[HKLM\\K]\r\n";
    }
    // Appended rather than joined with +, which GCC 12 wrongly warns about here (-Wrestrict).
    std::string line(1, '"');
    line += distinctName(number);
    line += "\"=\"\"\r\n";
    return line;
}

// The default value of one key set again and again, by the shortest line that sets a value: each
// one an entry of its own until the registry is built, and line feeds alone leave room for the
// most of them.
std::string manyDefaults(std::size_t number) { return number == 0 ? "[HKLM\\K]\n" : "@=\"\"\n"; }

// The last of those lines, without the line end that a last line needs none of: the file then
// falls a byte short of the largest size, which the reader holds in room for twice as much.
constexpr std::string_view kLastDefault = "@=\"\"";

// One value of all the bytes the file can hold, 24 bytes to a line.
std::string hugeValue(std::size_t number) {
    if (number == 0) {
        return "[HKLM\\K]\r\n\"V\"=hex:00";
    }
    return number % 24 == 0 ? ",\\\r\n  00" : ",00";
}

// What a kilobyte of the program's resident memory is, from the kernel's count, or 0.
std::size_t residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:")) {
            return std::strtoull(line.c_str() + 6, nullptr, 10);
        }
    }
    return 0;
}

void loadRegistryFile(benchmark::State& state, const std::filesystem::path& file) {
    double mostHeld = 0;
    double kept = 0;
    const std::size_t residentBefore = residentKiB();
    for (auto _ : state) {
        const std::size_t before = heldBytes;
        mostHeldBytes = before;
        try {
            const corvane::registry::MemoryRegistry registry =
                corvane::registry::loadRegistryFile(file);
            kept = static_cast<double>(heldBytes - before);
        } catch (const corvane::registry::RegistryError& error) {
            state.SkipWithError(error.what());
            return;
        }
        mostHeld = static_cast<double>(mostHeldBytes - before);
    }
    state.counters["most_held_MiB"] = mostHeld / kMiB;
    state.counters["kept_MiB"] = kept / kMiB;
    state.counters["resident_after_MiB"] =
        static_cast<double>(residentKiB()) / 1024 - static_cast<double>(residentBefore) / 1024;
}

// A folder of this process's own for the files it writes, removed with all they are when the
// object goes.
class TemporaryFolder {
public:
    TemporaryFolder()
        : m_path(std::filesystem::temp_directory_path() /
                 ("corvane-bench-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(m_path);
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    TemporaryFolder(TemporaryFolder&&) = delete;
    TemporaryFolder& operator=(TemporaryFolder&&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Writes each worst file into the folder and registers its load. Each file is made only when it
// is written, so that making them holds no more memory than the largest of them.
void registerRegistryFiles(const std::filesystem::path& folder) {
    const std::vector<std::pair<std::string, std::function<std::string()>>> files = {
        {"deep_keys", [] { return largestFile(deepKeys); }},
        {"deep_keys_utf16", [] { return largestFile(deepKeys, {}, Encoding::Utf16Le); }},
        {"deep_cjk_keys_utf16", [] { return largestFile(deepCjkKeys, {}, Encoding::Utf16Le); }},
        {"shallow_keys", [] { return largestFile(shallowKeys); }},
        {"many_values", [] { return largestFile(manyValues); }},
        {"many_defaults_lf", [] { return largestFile(manyDefaults, kLastDefault); }},
        {"huge_value", [] { return largestFile(hugeValue, "\r\n"); }},
    };
    for (const auto& [name, text] : files) {
        const std::filesystem::path file = folder / (name + ".reg");
        std::ofstream(file, std::ios::binary) << text();
        benchmark::RegisterBenchmark(
            ("loadRegistryFile/" + name).c_str(),
            [file](benchmark::State& state) { loadRegistryFile(state, file); })
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime();
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> operations;
    compare(
        operations, "parseNumber", kTexts,
        [](const std::string& text) { return corvane::parseNumber(text); }, cRead);
    compare(
        operations, "formatNumber", kValues,
        [](double value) { return corvane::formatNumber(value); }, cWrite);
    compare(
        operations, "CalcDistance", kPairs,
        [](const Texts& in) { return corvane::CalcDistance(in.first, in.second); },
        [](const Texts& in) { return cWrite(cRead(in.second) * cRead(in.first)); });
    compare(
        operations, "CalcKm", kTexts, [](const std::string& text) { return corvane::CalcKm(text); },
        [](const std::string& text) { return cWrite(cRead(text) * 1.609344); });
    compare(
        operations, "CalcTime", kPairs,
        [](const Texts& in) { return corvane::CalcTime(in.first, in.second); },
        [](const Texts& in) { return cWrite(cRead(in.first) / cRead(in.second)); });
    compare(
        operations, "CalcSpeed", kPairs,
        [](const Texts& in) { return corvane::CalcSpeed(in.first, in.second); },
        [](const Texts& in) { return cWrite(cRead(in.first) / cRead(in.second)); });
    compare(
        operations, "CalcAcceleration", kPairs,
        [](const Texts& in) { return corvane::CalcAcceleration(in.first, in.second); },
        [](const Texts& in) { return cWrite(cRead(in.first) / cRead(in.second)); });

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    try {
        // Static, so that the std::exit() by which the benchmark library ends on some bad flags
        // removes it too. A run stopped by a signal leaves it behind: nothing that a signal
        // handler may safely call removes a folder.
        static const TemporaryFolder folder;
        registerRegistryFiles(folder.path());
        ComparingReporter reporter(std::move(operations));
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } catch (const std::exception& error) {
        // Caught so that the folder goes: an exception that leaves main() need not unwind.
        std::cerr << "core-bench: " << error.what() << '\n';
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
