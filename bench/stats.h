#pragma once

#include <string>
#include <vector>

// Quantile q (0..1) of the values, nearest rank; 0 for none.
double quantile(std::vector<double> values, double q);
// "median 12.3 ms, p95 15.0 ms, p99 17.2 ms (n frames)" from seconds.
std::string frameSummary(const std::vector<double>& seconds);

// CPU seconds used by all threads of this process so far (the driver's
// rasteriser threads included): steadier than the wall clock on a busy machine.
double processCpuSeconds();
// CPU seconds used by the calling thread so far.
double threadCpuSeconds();

// Frame times measured two ways, one entry per frame.
struct FrameTimes {
    std::vector<double> wall;
    std::vector<double> cpu;        // all threads
    std::vector<double> mainCpu;    // the game's own thread
    void add(double wallSeconds, double cpuSeconds, double mainCpuSeconds)
    {
        wall.push_back(wallSeconds);
        cpu.push_back(cpuSeconds);
        mainCpu.push_back(mainCpuSeconds);
    }
    void append(const FrameTimes& more)
    {
        wall.insert(wall.end(), more.wall.begin(), more.wall.end());
        cpu.insert(cpu.end(), more.cpu.begin(), more.cpu.end());
        mainCpu.insert(mainCpu.end(), more.mainCpu.begin(), more.mainCpu.end());
    }
};

// Clocks read at the end of each frame.
class FrameClock {
public:
    FrameClock() { restart(); }
    void restart();
    // The time since the last lap (or restart) into `times`.
    void lap(FrameTimes& times);

private:
    double wall = 0.0;
    double cpu = 0.0;
    double mainCpu = 0.0;
};
// The wall summary, then the median CPU time per frame.
std::string frameSummary(const FrameTimes& times);

// Resident memory of this process now, and its peak, in bytes.
long residentBytes();
long peakResidentBytes();
// Bytes handed out by malloc and not yet freed.
long heapBytesInUse();
// Seconds from this process's start to now, from the kernel's start stamp
// (10 ms steps).
double secondsSinceProcessStart();
