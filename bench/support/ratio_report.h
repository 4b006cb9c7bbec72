#pragma once

#include <string>
#include <vector>

namespace bench {

// One line of the closing table: the engine's median time over the baseline's, judged against
// the goal. Rows whose benchmarks did not both run (a filter) print nothing.
//
// A row is "noisy" instead of ok or short when the engine's or the baseline's repetitions vary
// by more than kNoisyVariation (their coefficient of variation, with the figure), and "short"
// whatever its ratio when the baseline's counter `differing` (pixels of its picture that differ
// from the engine's) is above zero in any repetition. A noisy row also prints the line
// "NOISY name FILTER", the benchmark filter that runs the row again.
struct RatioRow {
    std::string name;
    std::string engine;  // benchmark names
    std::string baseline;
    double goal = 1.0;
    std::string differing = {};  // a counter of the baseline, or none
};

inline constexpr double kNoisyVariation = 0.10;

// A line whose value is a counter of one benchmark (its median run), at most the goal.
struct CountRow {
    std::string name;
    std::string benchmark;
    std::string counter;
    double goal = 0.0;
    int decimals = 0;  // of the value and the goal as printed
};

// Runs the benchmarks registered so far with the command line's options (filter, repetitions,
// output), then prints one line per row: name, value, goal, "ok" or "short". The exit status.
int RunAndReport(int argc, char** argv, const std::vector<RatioRow>& ratios,
                 const std::vector<CountRow>& counts = {});

}  // namespace bench
