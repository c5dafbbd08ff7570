#pragma once
// Counts the heap allocations of the game's own thread: every form of the
// global operator new, replaced in heap_counter.cpp. Linked only into the
// programs that measure (the benchmark and the frame allocation test); the
// game's own build keeps the library's operator new.
//
// Memory taken with malloc (the GL driver, GLFW, FreeType) is not counted,
// and neither is anything on another thread (the driver's rasteriser
// threads, the sound mixer).

// From now on the calling thread's allocations count; no other thread's do.
void countHeapOnThisThread();
// Allocations counted since the last reset.
long heapAllocations();
void resetHeapAllocations();

// While on, the call stacks of the first few allocations after each reset
// are kept, to be printed by printHeapTraces.
void traceHeapAllocations(bool on);
// The kept call stacks, one block each, to a file descriptor (symbols as far
// as the program exports them). Allocates nothing.
void printHeapTraces(int fd);
