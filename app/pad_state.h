#pragma once

#include <string>

// One gamepad as the game sees it in one frame: only the controls it uses.
// The default is "no pad".
struct PadState {
    bool connected = false;
    std::string name;       // how the system names the pad, so a player can tell which one answers
    float leftX = 0.0f;     // left stick, -1 full left to +1 full right
    bool south = false;     // A on most pads, the cross on some
    bool start = false;
    bool back = false;      // Back, Select or Share
    bool dpadLeft = false;
    bool dpadRight = false;
};
