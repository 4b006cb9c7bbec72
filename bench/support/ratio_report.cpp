#include "bench/support/ratio_report.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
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
        // The repetitions' coefficient of variation (0.05 for 5%); 0 without repetitions.
        double variation = 0.0;
        // Each counter's mean over the repetitions: above zero when any repetition's is.
        std::map<std::string, double> meanCounters;
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool real = run.run_name.time_type == "real_time";
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "cv") {
                // A ratio, not a time: the statistic of the accumulated times themselves.
                m_Results[run.run_name.function_name].variation =
                    real ? run.real_accumulated_time : run.cpu_accumulated_time;
                continue;
            }
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean") {
                Result& result = m_Results[run.run_name.function_name];
                for (const auto& [name, counter] : run.counters) {
                    result.meanCounters[name] = counter.value;
                }
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            Result& result = m_Results[run.run_name.function_name];
            // An aggregate replaces the single runs it summarises.
            if (result.median && !median) continue;
            result.median = median;
            // Real time where the benchmark asked for it (frames: the GL draws on threads of its
            // own), else the time of the benchmark's thread, which other processes disturb less.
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
        std::string verdict = ratio <= row.goal ? "ok" : "short";
        const double variation = std::max(engine->variation, baseline->variation);
        const auto differing = row.differing.empty() ? baseline->meanCounters.end()
                                                     : baseline->meanCounters.find(row.differing);
        char note[96] = "";
        if (differing != baseline->meanCounters.end() && differing->second > 0.0) {
            verdict = "short";
            std::snprintf(note, sizeof note, " (the pictures differ: %.0f pixels)",
                          differing->second);
        } else if (variation > kNoisyVariation) {
            verdict = "noisy";
            std::snprintf(note, sizeof note, " (%s varies %.0f%% between repetitions)",
                          engine->variation >= baseline->variation ? "engine" : "baseline",
                          100.0 * variation);
        }
        std::printf("ROW %-18s %8.2f %6.2f %s%s\n", row.name.c_str(), ratio, row.goal,
                    verdict.c_str(), note);
        if (verdict == "noisy") {
            std::printf("NOISY %s ^(%s|%s)/\n", row.name.c_str(), row.engine.c_str(),
                        row.baseline.c_str());
        }
    }
    for (const CountRow& row : counts) {
        const MedianReporter::Result* result = reporter.Find(row.benchmark);
        if (result == nullptr) continue;
        const auto counter = result->counters.find(row.counter);
        if (counter == result->counters.end()) continue;
        const bool ok = counter->second <= row.goal;
        std::printf("ROW %-18s %8.*f %6.*f %s\n", row.name.c_str(), row.decimals, counter->second,
                    row.decimals, row.goal, ok ? "ok" : "short");
    }
    std::fflush(stdout);
    // A short row is a finding, not a failure: CI judges no time.
    return 0;
}

}  // namespace bench
