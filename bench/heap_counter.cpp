#include "heap_counter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};
// Plain data, so that reading it needs no initialisation of its own, which
// could itself allocate on a thread just started.
thread_local bool countedThread = false;
thread_local bool tracingNow = false;  // inside backtrace, which may allocate itself

constexpr int keptTraces = 6;
constexpr int traceDepth = 24;

struct Trace {
    void* frames[traceDepth];
    int depth = 0;
};

Trace traces[keptTraces];
std::atomic<bool> tracing{false};

void noteAllocation()
{
    if (!countedThread || tracingNow) {
        return;
    }
    const long index = allocations.fetch_add(1, std::memory_order_relaxed);
    if (tracing.load(std::memory_order_relaxed) && index < keptTraces) {
        tracingNow = true;
        Trace& trace = traces[index];
        trace.depth = backtrace(trace.frames, traceDepth);
        tracingNow = false;
    }
}

void* allocate(std::size_t size)
{
    noteAllocation();
    for (;;) {
        if (void* memory = std::malloc(size == 0 ? 1 : size)) {
            return memory;
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
    }
}

void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    noteAllocation();
    const auto align = static_cast<std::size_t>(alignment);
    for (;;) {
        void* memory = nullptr;
        if (posix_memalign(&memory, align < sizeof(void*) ? sizeof(void*) : align, size == 0 ? 1 : size) == 0) {
            return memory;
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
    }
}

template <typename Allocation>
void* withoutThrowing(Allocation allocation) noexcept
{
    try {
        return allocation();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

void countHeapOnThisThread() { countedThread = true; }

long heapAllocations() { return allocations.load(std::memory_order_relaxed); }

void resetHeapAllocations() { allocations.store(0, std::memory_order_relaxed); }

void traceHeapAllocations(bool on)
{
    if (on) {
        // The first call loads the unwinder; better now than inside a counted frame.
        void* warmUp[1];
        tracingNow = true;
        backtrace(warmUp, 1);
        tracingNow = false;
    }
    tracing.store(on, std::memory_order_relaxed);
}

void printHeapTraces(int fd)
{
    const long kept = heapAllocations() < keptTraces ? heapAllocations() : keptTraces;
    for (long i = 0; i < kept; ++i) {
        backtrace_symbols_fd(traces[i].frames, traces[i].depth, fd);
        static constexpr char gap[] = "--\n";
        [[maybe_unused]] const auto written = write(fd, gap, sizeof gap - 1);
    }
}

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return withoutThrowing([size] { return allocate(size); });
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return withoutThrowing([size] { return allocate(size); });
}
void* operator new(std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return withoutThrowing([=] { return allocateAligned(size, alignment); });
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return withoutThrowing([=] { return allocateAligned(size, alignment); });
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
