#pragma once

// A console reporter that also prints, after the run, how each benchmark
// compares with its baseline measured in the same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vell::bench {

// A benchmark and the baseline it is measured against, by their full run
// names (as the console prints them, e.g. "BM_Load/8bit").
struct Comparison {
    std::string Subject;
    std::string Baseline;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<Comparison> comparisons) : FComparisons(std::move(comparisons)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                FTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-48s %-40s %10s\n", "benchmark", "baseline", "ratio");
        for (const Comparison& c : FComparisons) {
            const auto subject = FTimes.find(c.Subject);
            const auto baseline = FTimes.find(c.Baseline);
            if (subject == FTimes.end() || baseline == FTimes.end() || baseline->second <= 0)
                continue;
            std::printf("%-48s %-40s %9.2fx\n", c.Subject.c_str(), c.Baseline.c_str(),
                        subject->second / baseline->second);
        }
        std::fflush(stdout);
    }

private:
    std::vector<Comparison> FComparisons;
    std::map<std::string, double> FTimes;
};

// Runs every registered benchmark and prints the ratios.
inline int RunWithRatios(int argc, char** argv, std::vector<Comparison> comparisons)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter(std::move(comparisons));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace vell::bench
