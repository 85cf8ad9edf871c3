/*
 * Runs a benchmark program with preset flags and keeps its real times, so that a closing summary
 * can ask for medians by name. runWithSummary starts the library, which passes finished runs to
 * ReportRuns; that prints them and files the usable ones in milliseconds. The summary callback
 * then reads the two maps through median, so it has to run after the benchmarks.
 */
#include "summary.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace salon_bench {
namespace {

double toMilliseconds(double value, benchmark::TimeUnit unit) {
    switch (unit) {
        case benchmark::kNanosecond:
            return value * 1e-6;
        case benchmark::kMicrosecond:
            return value * 1e-3;
        case benchmark::kMillisecond:
            return value;
        case benchmark::kSecond:
            return value * 1e3;
    }
    return value;
}

}  // namespace

SummaryReporter::SummaryReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    benchmark::ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred) continue;
        // The key leaves out name parts such as repetitions, so aggregates and plain runs of one
        // benchmark share it: "BM_X" with args "8" is filed as "BM_X/8".
        const std::string name =
            run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
        const double ms = toMilliseconds(run.GetAdjustedRealTime(), run.time_unit);
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
            medians_[name] = ms;
        } else if (run.run_type == Run::RT_Iteration) {
            plain_[name].push_back(ms);
        }
    }
}

std::optional<double> SummaryReporter::median(const std::string& name) const {
    if (auto it = medians_.find(name); it != medians_.end()) return it->second;
    auto it = plain_.find(name);
    if (it == plain_.end() || it->second.empty()) return std::nullopt;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    // An even count averages the middle pair: 1, 2, 4, 10 gives (2 + 4) / 2 = 3.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

const char* verdict(bool met) {
    return met ? "met" : "MISSED";
}

int runWithSummary(int argc, char** argv, int repetitions,
                   const std::function<void(const SummaryReporter&)>& summary) {
    std::string defaults[] = {"--benchmark_repetitions=" + std::to_string(repetitions),
                              "--benchmark_enable_random_interleaving=true",
                              "--benchmark_report_aggregates_only=true"};
    std::vector<char*> args{argv[0]};
    for (std::string& flag : defaults) args.push_back(flag.data());
    // The caller's flags follow the defaults because the last setting of a flag wins.
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    int count = int(args.size());
    // The closing null follows argv convention and is not part of count.
    args.push_back(nullptr);

    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nMedians, real time:\n");
    summary(reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace salon_bench
