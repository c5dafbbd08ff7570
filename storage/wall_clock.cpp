/*
 * Keeps one optional moment for the whole process, which replaces std::time while set.
 */
#include "storage/wall_clock.h"

namespace {

std::optional<std::time_t> stoppedAt;

}  // namespace

std::time_t wallClockNow() { return stoppedAt ? *stoppedAt : std::time(nullptr); }

void setWallClock(std::optional<std::time_t> moment) { stoppedAt = moment; }
