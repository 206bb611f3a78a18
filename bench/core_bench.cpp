// The core's conversions and calculations beside the C library doing the same work: strtod to
// read, snprintf("%.15G") to write, and the bare multiplication or division between them. Both
// sides get the same inputs; the table at the end gives each operation's time per call and the
// ratio of ours to the baseline.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "calculators/motion.h"
#include "runtime/core/numbertext.h"

namespace {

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
    ComparingReporter reporter(std::move(operations));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
