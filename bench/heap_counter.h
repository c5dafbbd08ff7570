#pragma once
// Counts the heap allocations of the game's own thread: every form of the
// global operator new, replaced in heap_counter.cpp. Linked only into the
// programs that measure (the benchmark and the frame allocation test); the
// game's own build keeps the library's operator new.
//
// Memory taken with malloc (GLFW, X11, most of the GL driver) is not counted,
// and neither is anything on another thread (the driver's rasteriser threads,
// the sound mixer). Mesa's software rasteriser compiles a shader variant with
// LLVM, a C++ library, inside the draw call that first needs it, on the
// calling thread: allocations made with the driver's code on the call stack
// are counted as the driver's, apart from the game's own.

struct HeapCount {
    long ours = 0;    // the game's code and the libraries it calls itself
    long driver = 0;  // made while the GL driver (or the LLVM it compiles with) was on the call stack
};

// While on, the calling thread's allocations count; no other thread's ever
// do. Each counted allocation reads its call stack, so counting is for the
// frames being measured, not for a game's setup.
void countHeap(bool on);
HeapCount heapCount();
void resetHeapCount();

// While on, the call stacks of the first few allocations of our own after
// each reset are kept, to be printed by printHeapTraces.
void traceHeapAllocations(bool on);
// The kept call stacks, one block each, to a file descriptor (symbols as far
// as the program exports them). Allocates nothing.
void printHeapTraces(int fd);
