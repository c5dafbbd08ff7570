#pragma once
// A simple pilot for the benchmark and the picture test: the mouse stays
// still so the player runs straight down the middle, and it holds the jump
// key whenever the player stops making headway (a barrel in the way, the far
// wall of a water gap). With collisions switched off (C) no life is lost, so
// it always reaches the end.

#include <deque>

class ScriptedInput;

class HeadwayPilot {
public:
    explicit HeadwayPilot(ScriptedInput& input) : keys(input) {}

    // Before each frame of a running game, with the player's body z.
    void fly(float playerZ);
    int jumps() const { return jumpCount; }

private:
    ScriptedInput& keys;
    std::deque<float> recentZ;
    int jumpFramesLeft = 0;
    int restFramesLeft = 0;
    int jumpCount = 0;
};
