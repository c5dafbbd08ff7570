/*
 * Turns a local date and time into a time_t, stops the wall clock there and lets it go again on
 * destruction.
 */
#include "support/stopped_wall_clock.h"

#include "storage/wall_clock.h"

namespace {

std::time_t localMoment(int year, int month, int day, int hour, int minute, int second)
{
    std::tm local{};
    // tm counts years from 1900 and months from 0: December 2026 is 126 and 11.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // Has mktime work out whether daylight saving time applies.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

}  // namespace

StoppedWallClock::StoppedWallClock(int year, int month, int day, int hour, int minute, int second)
    : moment(localMoment(year, month, day, hour, minute, second))
{
    setWallClock(moment);
}

StoppedWallClock::~StoppedWallClock() { setWallClock(std::nullopt); }
