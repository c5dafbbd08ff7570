#pragma once
// A simple pilot for the benchmark: the mouse stays still so the player runs
// straight down the middle, and it holds the jump key whenever the player
// stops making headway (a barrel in the way, the far wall of a water gap).
// With collisions switched off (C) no life is lost, so it always reaches the end.

#include <deque>

class BenchInput;

class Pilot {
public:
    explicit Pilot(BenchInput& input) : keys(input) {}

    // Before each frame of a running game, with the player's body z.
    void fly(float playerZ);
    int jumps() const { return jumpCount; }

private:
    BenchInput& keys;
    std::deque<float> recentZ;
    int jumpFramesLeft = 0;
    int restFramesLeft = 0;
    int jumpCount = 0;
};
