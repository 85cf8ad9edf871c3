// The main shared by the benchmarks that end with a summary: repetitions interleaved in random
// order by default (so a program and its floor share whatever load the machine has), aggregates
// only, and a console report that remembers each benchmark's median real time for the summary.
// Single-threaded use from main().
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace salon_bench {

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter();
    void ReportRuns(const std::vector<Run>& runs) override;

    // The median real time in milliseconds of the benchmark named `name` ("BM_X/threads:1"):
    // its median aggregate when repetitions made one, else the median of its plain runs.
    std::optional<double> median(const std::string& name) const;

private:
    std::map<std::string, double> medians_;
    std::map<std::string, std::vector<double>> plain_;
};

// "met" or "MISSED", for the summary lines.
const char* verdict(bool met);

// Runs the benchmarks with `repetitions` interleaved repetitions by default (flags on the
// command line win), then prints "Medians, real time:" and calls `summary`.
int runWithSummary(int argc, char** argv, int repetitions,
                   const std::function<void(const SummaryReporter&)>& summary);

}  // namespace salon_bench
