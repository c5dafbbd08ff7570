#pragma once
// The player's own pad, read past any replay: the buttons that choose and
// watch replays. Each acts once per press, when let go, as the game's do.

struct PadPresses {
    bool south = false;  // A
    bool start = false;
    bool east = false;   // B
    bool north = false;  // Y
    bool west = false;   // X
    bool up = false;     // d-pad
    bool down = false;
};

// Once a frame: the buttons let go since the last frame.
PadPresses readPlayerPad();
