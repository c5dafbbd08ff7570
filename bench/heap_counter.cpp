/*
 * Replaces the global operator new and delete to count allocations on threads that switched
 * counting on. The new operators go through allocate or allocateAligned, which call noteAllocation
 * once before asking for memory, so a request that then fails is counted too. noteAllocation reads
 * the call stack and compares it with the address ranges countHeap collected, to choose between
 * the two totals. The switch is per thread, but totals, ranges and kept traces are shared, and
 * only the totals and the tracing switch are atomic.
 */
#include "heap_counter.h"

#include <execinfo.h>
#include <link.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

std::atomic<long> ours{0};
std::atomic<long> driver{0};
// Plain data, so that reading them needs no initialisation of their own,
// which could itself allocate on a thread just started.
thread_local bool counted = false;
thread_local bool noting = false;  // inside noteAllocation, whose own calls may allocate

constexpr int keptTraces = 6;
constexpr int traceDepth = 12;
constexpr int counterFrames = 1;  // noteAllocation itself; operator new follows it

struct Trace {
    void* frames[traceDepth];
    int depth = 0;
};

Trace traces[keptTraces];
std::atomic<bool> tracing{false};

bool isDriverLibrary(const char* path)
{
    // Matched anywhere in the path, so version suffixes and directories do not matter.
    static constexpr const char* driverParts[] = {"_dri.so", "libLLVM", "libgallium", "libGLX_mesa", "libglapi"};
    for (const char* part : driverParts) {
        if (std::strstr(path, part) != nullptr) {
            return true;
        }
    }
    return false;
}

// Where the driver's libraries lie in memory: their loaded segments, found
// when counting starts (the driver is loaded with the GL context). Asking the
// loader for every frame of every call stack would look through LLVM's
// symbols each time.
struct AddressRange {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
};
constexpr int maxDriverRanges = 64;
AddressRange driverRanges[maxDriverRanges];
int driverRangeCount = 0;

int noteDriverSegments(dl_phdr_info* info, std::size_t, void*)
{
    // Returning 0 tells dl_iterate_phdr to go on to the next library; any other value would end
    // the walk.
    if (info->dlpi_name == nullptr || !isDriverLibrary(info->dlpi_name)) {
        return 0;
    }
    for (int i = 0; i < info->dlpi_phnum && driverRangeCount < maxDriverRanges; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type == PT_LOAD) {
            // Segment addresses are relative to where the library was loaded: base 0x7000 with
            // p_vaddr 0x1000 and p_memsz 0x200 gives 0x8000 up to, but not including, 0x8200.
            const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
            driverRanges[driverRangeCount++] = AddressRange{begin, begin + segment.p_memsz};
        }
    }
    return 0;
}

void findDriverSegments()
{
    driverRangeCount = 0;
    dl_iterate_phdr(noteDriverSegments, nullptr);
}

bool inDriver(const void* address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    for (int i = 0; i < driverRangeCount; ++i) {
        if (at >= driverRanges[i].begin && at < driverRanges[i].end) {
            return true;
        }
    }
    return false;
}

// Whether a frame of the stack lies in the driver's libraries.
bool driverOnStack(void* const* frames, int depth)
{
    // Only the innermost frames are available: of the 12 captured at most, the first is skipped,
    // leaving 11 to search.
    for (int i = counterFrames; i < depth; ++i) {
        if (inDriver(frames[i])) {
            return true;
        }
    }
    return false;
}

// Must stay a real stack frame, because counterFrames skips exactly one; inlined, it would make
// that skip drop its caller instead.
[[gnu::noinline]] void noteAllocation()
{
    if (!counted || noting) {
        return;
    }
    // Set before backtrace, so that an allocation made while noting returns at the check above
    // instead of recursing.
    noting = true;
    Trace trace;
    trace.depth = backtrace(trace.frames, traceDepth);
    if (driverOnStack(trace.frames, trace.depth)) {
        driver.fetch_add(1, std::memory_order_relaxed);
    } else {
        // fetch_add returns the value before the addition, so the first allocation after a reset
        // gets slot 0 and the sixth slot 5; the seventh is counted but not kept.
        const long index = ours.fetch_add(1, std::memory_order_relaxed);
        if (tracing.load(std::memory_order_relaxed) && index < keptTraces) {
            traces[index] = trace;
        }
    }
    noting = false;
}

void* allocate(std::size_t size)
{
    noteAllocation();
    for (;;) {
        // malloc may return null for size 0, which would look like a failure here, while operator
        // new must return a non-null pointer. One byte avoids that.
        if (void* memory = std::malloc(size == 0 ? 1 : size)) {
            return memory;
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        // The handler has to free memory, install another handler, throw or end the program; if it
        // merely returns, the loop tries again. It is looked up afresh on each failure, so a
        // replacement takes effect.
        handler();
    }
}

void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    noteAllocation();
    const auto align = static_cast<std::size_t>(alignment);
    for (;;) {
        void* memory = nullptr;
        // posix_memalign needs a power of two that is a multiple of the pointer size, so with
        // 8-byte pointers an alignment of 4 is raised to 8. It reports failure through its return
        // value.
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

// Turns bad_alloc into the null that the nothrow forms promise. Anything else a new handler throws
// meets noexcept and ends the program.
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

void countHeap(bool on)
{
    if (on) {
        // The first call loads the unwinder: better before the counting.
        void* warmUp[1];
        // Keeps the warm-up out of the totals when counting is already on for this thread.
        noting = true;
        backtrace(warmUp, 1);
        noting = false;
        findDriverSegments();
    }
    // Set last, after the ranges are filled. Libraries loaded later are not recognised until
    // counting is switched on again.
    counted = on;
}

HeapCount heapCount()
{
    // Two separate loads, so the pair is not one snapshot if another thread is counting meanwhile.
    return HeapCount{ours.load(std::memory_order_relaxed), driver.load(std::memory_order_relaxed)};
}

void resetHeapCount()
{
    // Kept traces are not cleared: the zeroed count makes printing ignore them, and new ones
    // overwrite them from slot 0. Switch tracing on before the first allocation to be kept, or its
    // slot holds no fresh trace.
    ours.store(0, std::memory_order_relaxed);
    driver.store(0, std::memory_order_relaxed);
}

void traceHeapAllocations(bool on) { tracing.store(on, std::memory_order_relaxed); }

void printHeapTraces(int fd)
{
    const long kept = heapCount().ours < keptTraces ? heapCount().ours : keptTraces;
    for (long i = 0; i < kept; ++i) {
        if (traces[i].depth > counterFrames) {
            // Writes straight to the descriptor, unlike backtrace_symbols, which returns memory
            // from malloc.
            backtrace_symbols_fd(traces[i].frames + counterFrames, traces[i].depth - counterFrames, fd);
        }
        static constexpr char gap[] = "--\n";
        // Subtracting 1 leaves out the terminating null, so 3 bytes are written.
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

// Memory from both malloc and posix_memalign is released with free, so the delete forms can all
// ignore size and alignment. Changing how allocate gets memory means changing all of these too.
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
