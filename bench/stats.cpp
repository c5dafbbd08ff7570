/*
 * Turns lists of frame times into short text summaries and reads the process's clocks and memory
 * figures from Linux. A FrameClock keeps the last reading of three clocks, and each lap adds the
 * differences as one entry to a FrameTimes, whose lists frameSummary later reduces to quantiles.
 * Times stay in seconds until the summaries print them as milliseconds. The memory and start-time
 * readers keep no state and ask the system anew at each call.
 */
#include "stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <malloc.h>
#include <sstream>
#include <unistd.h>

double quantile(std::vector<double> values, double q)
{
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size())));
    // Rank 0, which q 0 gives, is raised to 1 so that the index cannot wrap below zero.
    return values[std::min(values.size(), std::max<std::size_t>(rank, 1)) - 1];
}

std::string frameSummary(const std::vector<double>& seconds)
{
    char line[160];
    std::snprintf(line, sizeof line, "median %.1f ms, p95 %.1f ms, p99 %.1f ms (%zu frames)",
                  1000.0 * quantile(seconds, 0.5), 1000.0 * quantile(seconds, 0.95),
                  1000.0 * quantile(seconds, 0.99), seconds.size());
    return line;
}

// The two CPU medians are taken separately, so they may come from different frames.
std::string frameSummary(const FrameTimes& times)
{
    char cpu[96];
    std::snprintf(cpu, sizeof cpu, "; CPU median %.1f ms, of it %.1f ms on the game's thread",
                  1000.0 * quantile(times.cpu, 0.5), 1000.0 * quantile(times.mainCpu, 0.5));
    return frameSummary(times.wall) + cpu;
}

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

void FrameClock::restart()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    wall = static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
    cpu = processCpuSeconds();
    mainCpu = threadCpuSeconds();
}

// The old readings are saved because restart overwrites them. The reading that ends this lap also
// begins the next, so no time falls between laps.
void FrameClock::lap(FrameTimes& times)
{
    const double lastWall = wall;
    const double lastCpu = cpu;
    const double lastMainCpu = mainCpu;
    restart();
    times.add(wall - lastWall, cpu - lastCpu, mainCpu - lastMainCpu);
}

long residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// glibc counts blocks that it maps directly apart from those in its arenas, so the two are added.
long heapBytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
}

// Looks for the line that starts with "VmHWM:", whose number is in kilobytes: 2048 there gives
// 2097152 bytes. Without such a line the result is 0.
long peakResidentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            std::istringstream fields(line.substr(6));
            long kilobytes = 0;
            fields >> kilobytes;
            return kilobytes * 1024;
        }
    }
    return 0;
}

double secondsSinceProcessStart()
{
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name may hold blanks; the fields after it are counted from its ")".
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    // The text now begins at field 3, so 19 reads skip fields 3 to 21 and leave the start time,
    // field 22, next.
    for (int i = 3; i < 22; ++i) {
        fields >> field;
    }
    unsigned long long startTicks = 0;
    fields >> startTicks;
    timespec now{};
    // The start stamp counts clock ticks since boot, so it must be compared with the boot-time
    // clock, which also runs during suspend.
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowSeconds = static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
    return nowSeconds - static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}
