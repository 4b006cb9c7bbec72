#pragma once

#include <benchmark/benchmark.h>

#include "bench/support/offscreen_gl.h"
#include "bench/support/scenes.h"
#include "bench/support/temp_folder.h"

namespace bench {

// What a benchmark program times the engine on: a 1024 x 768 offscreen target, a folder for its
// data and an engine over both. main() makes one before it registers anything.
struct BenchProgram {
    OffscreenGl gl{1024, 768};
    TempFolder folder;
    Engine engine{folder.Path(), gl.Width(), gl.Height()};
};

// A benchmark whose body runs once per repetition, in milliseconds, reported by its aggregates
// only. Timed in real time where the run draws: the GL rasterises on threads of its own.
benchmark::internal::Benchmark* RegisterRuns(const char* name, void (*function)(benchmark::State&),
                                             int repetitions, bool realTime);

}  // namespace bench
