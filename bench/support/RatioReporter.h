#pragma once

// A console reporter that also prints, after the run, how each benchmark
// compares with its baseline measured in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vell::bench {

// A benchmark and the baseline it is measured against, by their full run
// names (as the console prints them, e.g. "BM_Load/8bit").
// Comparisons that share a Group are also summed up together: the least,
// median, mean and largest ratio, and the worst subjects. A subject that
// times its baseline alongside itself, pass for pass, gives it as the
// counter AlongsideCounter (seconds a pass) and names no Baseline: on a
// busy machine that ratio holds where two benchmarks run minutes apart
// drift.
inline constexpr const char* AlongsideCounter = "baseline_s";

struct Comparison {
    std::string Subject;
    std::string Baseline;
    std::string Group = {};
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<Comparison> comparisons) : FComparisons(std::move(comparisons)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            FTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
            if (const auto alongside = run.counters.find(AlongsideCounter); alongside != run.counters.end())
                FAlongside[run.benchmark_name()] =
                    alongside->second.value * benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-48s %-40s %10s\n", "benchmark", "baseline", "ratio");
        std::map<std::string, std::vector<std::pair<double, std::string>>> groups;
        for (const Comparison& c : FComparisons) {
            const auto subject = FTimes.find(c.Subject);
            const auto& baselines = c.Baseline.empty() ? FAlongside : FTimes;
            const auto baseline = baselines.find(c.Baseline.empty() ? c.Subject : c.Baseline);
            if (subject == FTimes.end() || baseline == baselines.end() || baseline->second <= 0)
                continue;
            const double ratio = subject->second / baseline->second;
            std::printf("%-48s %-40s %9.2fx\n", c.Subject.c_str(), c.Baseline.empty() ? "(alongside)" : c.Baseline.c_str(),
                        ratio);
            if (!c.Group.empty())
                groups[c.Group].push_back({ratio, c.Subject});
        }
        for (auto& [name, ratios] : groups)
            PrintSummary(name, ratios);
        std::fflush(stdout);
    }

private:
    static void PrintSummary(const std::string& name, std::vector<std::pair<double, std::string>>& ratios)
    {
        std::sort(ratios.begin(), ratios.end());
        double sum = 0;
        for (const auto& r : ratios)
            sum += r.first;
        const std::size_t n = ratios.size();
        const double median = n % 2 ? ratios[n / 2].first : (ratios[n / 2 - 1].first + ratios[n / 2].first) / 2;
        std::printf("\n%s over %zu: least %.2fx, median %.2fx, mean %.2fx, largest %.2fx\n", name.c_str(), n,
                    ratios.front().first, median, sum / static_cast<double>(n), ratios.back().first);
        std::printf("  worst:");
        for (std::size_t i = n; i > 0 && i + 5 > n; --i)
            std::printf(" %s %.2fx", ratios[i - 1].second.c_str(), ratios[i - 1].first);
        std::printf("\n");
    }

    std::vector<Comparison> FComparisons;
    std::map<std::string, double> FTimes;
    // Baselines timed alongside their subjects, in the subject's time unit.
    std::map<std::string, double> FAlongside;
};

// Counts the registered benchmarks whose full name is `name`, running none.
inline std::size_t CountRegistered(const std::string& name)
{
    // Declines every run at its start: the library then only matches names.
    class TMatchOnly final : public benchmark::BenchmarkReporter {
    public:
        TMatchOnly() { SetErrorStream(&FIgnored); SetOutputStream(&FIgnored); }
        bool ReportContext(const Context&) override { return false; }
        void ReportRuns(const std::vector<Run>&) override {}

    private:
        std::ostringstream FIgnored;
    } matchOnly;
    std::string pattern = "^";
    for (const char c : name) {
        if (std::strchr(".[]{}()\\*+?|^$", c))
            pattern += '\\';
        pattern += c;
    }
    return benchmark::RunSpecifiedBenchmarks(&matchOnly, pattern + "$");
}

// Runs every registered benchmark and prints the ratios. A comparison that
// names no registered benchmark (a mistyped name, or one whose arguments
// changed) ends the program before anything runs; one whose benchmarks a
// --benchmark_filter leaves out is skipped.
inline int RunWithRatios(int argc, char** argv, std::vector<Comparison> comparisons)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bool unknown = false;
    for (const Comparison& c : comparisons)
        for (const std::string* name : {&c.Subject, &c.Baseline})
            if (!name->empty() && CountRegistered(*name) == 0) {
                std::fprintf(stderr, "%s: the comparison of %s with %s names no benchmark %s\n", argv[0], c.Subject.c_str(),
                             c.Baseline.empty() ? "the baseline timed alongside" : c.Baseline.c_str(), name->c_str());
                unknown = true;
            }
    if (unknown)
        return 1;
    RatioReporter reporter(std::move(comparisons));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace vell::bench
