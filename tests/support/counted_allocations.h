#pragma once

// Counts the heap allocations of a whole program while asked to, for the tests and benchmarks
// that hold a steady frame to allocating nothing, and refuses large ones while asked to, for the
// tests of what a failed allocation leaves. It replaces every plain form of the global allocation
// functions, which a program may do once: include this header in exactly one source file of the
// program. Each replacement pair meets in malloc and free; malloc itself is not limited.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>

namespace test::allocations {

inline std::atomic<bool> gCounting{false};
inline std::atomic<long> gCount{0};
inline std::atomic<std::size_t> gRefusedFrom{std::numeric_limits<std::size_t>::max()};

inline void* Counted(std::size_t size) noexcept {
    if (gCounting.load(std::memory_order_relaxed)) gCount.fetch_add(1, std::memory_order_relaxed);
    if (size >= gRefusedFrom.load(std::memory_order_relaxed)) return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace test::allocations

namespace test {

// From now on every allocation of any thread counts.
inline void StartCountingAllocations() {
    allocations::gCount = 0;
    allocations::gCounting = true;
}
// The allocations since the start.
inline long StopCountingAllocations() {
    allocations::gCounting = false;
    return allocations::gCount.load();
}

// While it lives, every allocation through new of at least the given bytes fails, on any thread:
// a device without that memory, shown without taking it.
class RefuseAllocationsFrom {
public:
    explicit RefuseAllocationsFrom(std::size_t bytes) { allocations::gRefusedFrom = bytes; }
    ~RefuseAllocationsFrom() {
        allocations::gRefusedFrom = std::numeric_limits<std::size_t>::max();
    }
    RefuseAllocationsFrom(const RefuseAllocationsFrom&) = delete;
    RefuseAllocationsFrom& operator=(const RefuseAllocationsFrom&) = delete;
};

}  // namespace test

// g++ sees only the free() of an inlined delete and takes it for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// NOLINTBEGIN(misc-definitions-in-headers): replacements, defined once per program
void* operator new(std::size_t size) {
    if (void* memory = test::allocations::Counted(size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
    return test::allocations::Counted(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
    return test::allocations::Counted(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t /*size*/) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t /*size*/) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t& /*tag*/) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t& /*tag*/) noexcept {
    std::free(memory);
}
// NOLINTEND(misc-definitions-in-headers)
