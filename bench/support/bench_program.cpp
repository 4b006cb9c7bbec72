/*
 * Registers each benchmark with one iteration per repetition, so a body's timed loop runs once per
 * call and whatever stands before the loop runs again, untimed, in every repetition.
 */
#include "bench/support/bench_program.h"

namespace bench {

benchmark::internal::Benchmark* RegisterRuns(const char* name, void (*function)(benchmark::State&),
                                             int repetitions, bool realTime) {
    benchmark::internal::Benchmark* registered = benchmark::RegisterBenchmark(name, function)
                                                     ->Unit(benchmark::kMillisecond)
                                                     ->Iterations(1)
                                                     ->Repetitions(repetitions)
                                                     ->ReportAggregatesOnly(true);
    if (realTime) registered->UseRealTime();
    return registered;
}

}  // namespace bench
