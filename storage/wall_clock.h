#pragma once
// The date and time of day that name and date the player's files (a
// screenshot's name, a run in the score table, a bad file moved aside): the
// system's clock, unless a test stops it at a moment of its own, so that
// names made within one second and the dates written are known beforehand.

#include <ctime>
#include <optional>

std::time_t wallClockNow();
// From now on the clock reads `moment`; nullopt gives it back to the system.
void setWallClock(std::optional<std::time_t> moment);
