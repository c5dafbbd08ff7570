#include "support/headway_pilot.h"

#include "support/scripted_input.h"

#include <GLFW/glfw3.h>

namespace {

// Counted in frames, not seconds: the world takes at most one 1/60 s step a
// frame, so a slow machine runs the game in slow motion and seconds would lie.
constexpr std::size_t watchedFrames = 12;
constexpr float leastHeadway = 1.0f;  // units over the watched frames
constexpr int jumpFrames = 24;
constexpr int restFrames = 12;

}  // namespace

void HeadwayPilot::fly(float playerZ)
{
    recentZ.push_back(playerZ);
    if (recentZ.size() > watchedFrames) {
        recentZ.pop_front();
    }
    if (jumpFramesLeft > 0) {
        if (--jumpFramesLeft == 0) {
            keys.release(GLFW_KEY_SPACE);
            restFramesLeft = restFrames;
        }
        return;
    }
    if (restFramesLeft > 0) {
        --restFramesLeft;
        return;
    }
    const bool stalled = recentZ.size() == watchedFrames && recentZ.front() - recentZ.back() < leastHeadway;
    if (stalled) {
        keys.press(GLFW_KEY_SPACE);
        jumpFramesLeft = jumpFrames;
        ++jumpCount;
        recentZ.clear();
    }
}
