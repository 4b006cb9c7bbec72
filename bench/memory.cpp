// Memory of loading: the peak of the engine's own heap while LoadPCDFile reads a cloud of
// 1,000,000 and of 5,000,000 coloured points, beyond the array of points it keeps.
//
// Every C++ allocation of the program counts (operator new and delete are replaced here); the
// GL's copy of the points, which the driver makes with malloc and keeps as long as the cloud is
// drawn, does not.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "bench/support/bench_program.h"
#include "bench/support/files.h"
#include "bench/support/ratio_report.h"

namespace bench {
namespace {

// Bytes the program's C++ allocations hold now, and the most they held since the last reset.
std::atomic<long long> g_Live{0};
std::atomic<long long> g_Peak{0};

void* Allocate(std::size_t size) noexcept {
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr) return nullptr;
    const long long live = g_Live.fetch_add(static_cast<long long>(malloc_usable_size(memory))) +
                           static_cast<long long>(malloc_usable_size(memory));
    long long peak = g_Peak.load();
    while (live > peak && !g_Peak.compare_exchange_weak(peak, live)) {
    }
    return memory;
}

void Release(void* memory) noexcept {
    if (memory == nullptr) return;
    g_Live.fetch_sub(static_cast<long long>(malloc_usable_size(memory)));
    std::free(memory);
}

BenchProgram* g_Program = nullptr;

constexpr double kMiB = 1024.0 * 1024.0;

void PcdMemory(benchmark::State& state, uint32_t count) {
    const std::filesystem::path path = WriteCloudFile(
        g_Program->folder.Path() / ("cloud_" + std::to_string(count) + ".pcd"), count);
    Engine& engine = g_Program->engine;
    vyr::CVYR& context = engine.Context();
    engine.Clear();
    double over = 0.0;
    double file = 0.0;
    for (auto _ : state) {
        const long long before = g_Live.load();
        g_Peak = before;
        vyr::CVYRNode* cloud = context.LoadPCDFile(path.string(), true, false, &context);
        const long long peak = g_Peak.load();
        if (cloud == nullptr) {
            state.SkipWithError("the cloud was refused");
            break;
        }
        const double points = 16.0 * count;  // the kept array: x, y, z and a colour each
        over = (static_cast<double>(peak - before) - points) / kMiB;
        file = static_cast<double>(std::filesystem::file_size(path)) / kMiB;
        engine.Clear();
    }
    state.counters["peak_over_points_mib"] = over;
    state.counters["file_mib"] = file;
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace bench

// g++ sees only the free() of an inlined delete and takes it for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (void* memory = bench::Allocate(size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
    return bench::Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
    return bench::Allocate(size);
}
void operator delete(void* memory) noexcept {
    bench::Release(memory);
}
void operator delete[](void* memory) noexcept {
    bench::Release(memory);
}
void operator delete(void* memory, std::size_t /*size*/) noexcept {
    bench::Release(memory);
}
void operator delete[](void* memory, std::size_t /*size*/) noexcept {
    bench::Release(memory);
}
void operator delete(void* memory, const std::nothrow_t& /*tag*/) noexcept {
    bench::Release(memory);
}
void operator delete[](void* memory, const std::nothrow_t& /*tag*/) noexcept {
    bench::Release(memory);
}

int main(int argc, char** argv) {
    using namespace bench;
    BenchProgram program;
    g_Program = &program;
    // One load each: the figure is a count of bytes, not a time.
    RegisterRuns(
        "pcd_memory/1000000", [](benchmark::State& s) { PcdMemory(s, 1'000'000); }, 1, false);
    RegisterRuns(
        "pcd_memory/5000000", [](benchmark::State& s) { PcdMemory(s, 5'000'000); }, 1, false);
    return RunAndReport(argc, argv, {},
                        {{"pcd_memory", "pcd_memory/1000000", "peak_over_points_mib", 4.0, 1},
                         {"pcd_memory_5m", "pcd_memory/5000000", "peak_over_points_mib", 4.0, 1}});
}
