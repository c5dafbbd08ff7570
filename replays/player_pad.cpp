/*
 * Compares the installed input's pad with the state kept from the previous call and reports a
 * button once, in the call that first finds it up.
 */
#include "replays/player_pad.h"

#include "app/input.h"

namespace {

PadState lastPad;

// Down before and up now counts; a button still held gives nothing.
bool letGo(bool before, bool now) { return before && !now; }

}  // namespace

PadPresses readPlayerPad()
{
    const PadState& now = installedInput().getPad();
    PadPresses presses;
    // A pad pulled out lets go of nothing.
    if (!now.connected) {
        lastPad = now;
        return presses;
    }
    presses.south = letGo(lastPad.south, now.south);
    presses.start = letGo(lastPad.start, now.start);
    presses.east = letGo(lastPad.east, now.east);
    presses.north = letGo(lastPad.north, now.north);
    presses.west = letGo(lastPad.west, now.west);
    presses.up = letGo(lastPad.dpadUp, now.dpadUp);
    presses.down = letGo(lastPad.dpadDown, now.dpadDown);
    lastPad = now;
    return presses;
}
