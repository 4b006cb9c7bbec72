#include "bench/support/ratio_report.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

namespace {

// Keeps the median of every benchmark run with repetitions, or its only run without them.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    explicit MedianReporter(OutputOptions options) : ConsoleReporter(options) {}

    struct Result {
        double seconds = 0.0;  // per iteration
        std::map<std::string, double> counters;
        bool median = false;
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            Result& result = m_Results[run.run_name.function_name];
            // An aggregate replaces the single runs it summarises.
            if (result.median && !median) continue;
            result.median = median;
            // Real time where the benchmark asked for it (frames: the GL draws on threads of its
            // own), else the time of the benchmark's thread, which other processes disturb less.
            const bool real = run.run_name.time_type == "real_time";
            result.seconds = (real ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime()) *
                             Scale(run.time_unit);
            result.counters.clear();
            for (const auto& [name, counter] : run.counters) result.counters[name] = counter.value;
        }
    }

    const Result* Find(const std::string& name) const {
        const auto found = m_Results.find(name);
        return found == m_Results.end() ? nullptr : &found->second;
    }

private:
    static double Scale(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond: return 1e-9;
            case benchmark::kMicrosecond: return 1e-6;
            case benchmark::kMillisecond: return 1e-3;
            case benchmark::kSecond: return 1.0;
        }
        return 1.0;
    }

    std::map<std::string, Result> m_Results;
};

}  // namespace

int RunAndReport(int argc, char** argv, const std::vector<RatioRow>& ratios,
                 const std::vector<CountRow>& counts) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    MedianReporter reporter(isatty(STDOUT_FILENO) != 0 ? benchmark::ConsoleReporter::OO_Defaults
                                                       : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The rows start on a line of their own, after whatever the table's last line left.
    std::printf("\n");

    for (const RatioRow& row : ratios) {
        const MedianReporter::Result* engine = reporter.Find(row.engine);
        const MedianReporter::Result* baseline = reporter.Find(row.baseline);
        if (engine == nullptr || baseline == nullptr || baseline->seconds <= 0.0) continue;
        const double ratio = engine->seconds / baseline->seconds;
        const bool ok = ratio <= row.goal;
        std::printf("ROW %-18s %8.2f %6.2f %s\n", row.name.c_str(), ratio, row.goal,
                    ok ? "ok" : "short");
    }
    for (const CountRow& row : counts) {
        const MedianReporter::Result* result = reporter.Find(row.benchmark);
        if (result == nullptr) continue;
        const auto counter = result->counters.find(row.counter);
        if (counter == result->counters.end()) continue;
        const bool ok = counter->second <= row.goal;
        std::printf("ROW %-18s %8.0f %6.0f %s\n", row.name.c_str(), counter->second, row.goal,
                    ok ? "ok" : "short");
    }
    std::fflush(stdout);
    // A short row is a finding, not a failure: CI judges no time.
    return 0;
}

}  // namespace bench
