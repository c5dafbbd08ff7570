#pragma once
// The wall clock that names and dates the player's files (storage/wall_clock.h),
// stopped at a local date and time for as long as one lives: every name made
// and date written in that time is known beforehand, and shots taken "within
// one second" always are.

#include <ctime>

class StoppedWallClock {
public:
    StoppedWallClock(int year, int month, int day, int hour, int minute, int second);
    ~StoppedWallClock();
    StoppedWallClock(const StoppedWallClock&) = delete;
    StoppedWallClock& operator=(const StoppedWallClock&) = delete;

    const std::time_t moment;
};
