#pragma once

#include <string>
#include <vector>

namespace bench {

// One line of the closing table: the engine's median time over the baseline's, judged against
// the goal. Rows whose benchmarks did not both run (a filter) print nothing.
struct RatioRow {
    std::string name;
    std::string engine;  // benchmark names
    std::string baseline;
    double goal = 1.0;
};

// A line whose value is a counter of one benchmark (its median run), at most the goal.
struct CountRow {
    std::string name;
    std::string benchmark;
    std::string counter;
    double goal = 0.0;
};

// Runs the benchmarks registered so far with the command line's options (filter, repetitions,
// output), then prints one line per row: name, value, goal, "ok" or "short". The exit status.
int RunAndReport(int argc, char** argv, const std::vector<RatioRow>& ratios,
                 const std::vector<CountRow>& counts = {});

}  // namespace bench
