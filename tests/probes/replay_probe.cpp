// Plays a shared replay in a process of its own, as another player would:
// their data folder holds the replay and no table, TAB shows it as shared
// and ENTER plays it, with an exact clock and no other input. Prints how the
// replayed game ended, the player's place as the bits of its floats:
//
//   replay_probe DATA_HOME     ->  "ending WON LIVES BASKETBALLS FRAMES X Y Z"
#include "app/entry.h"
#include "app/game_setup.h"
#include "app/game_state.h"
#include "app/main_loop.h"
#include "game/additions.h"
#include "replays/replay_viewer.h"
#include "scene/draw_obj.h"
#include "support/gl_fixture.h"
#include "support/scripted_input.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

unsigned bitsOf(float value)
{
    unsigned bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: replay_probe DATA_HOME" << std::endl;
        return 2;
    }
    setenv("HOME", argv[1], 1);
    setenv("XDG_DATA_HOME", argv[1], 1);
    sharedTestWindow();
    installAdditions();
    ScriptedInput keys;
    keys.setTime(100.0);
    setupGame();
    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    frameTime = keys.getTime();
    const auto step = [&keys] {
        keys.advanceTime(1.0 / 60.0);
        runFrame();
    };

    keys.tap(GLFW_KEY_TAB);
    step();
    keys.tap(GLFW_KEY_ENTER);
    step();
    if (replayProgress().phase != ReplayPhase::LeadIn) {
        std::cerr << "no replay started" << std::endl;
        return 1;
    }
    for (int frame = 0; frame < 5000 && !gameEnded; ++frame) {
        step();
    }
    const btVector3 place = player->rigidBody->getCenterOfMassTransform().getOrigin();
    std::printf("ending %d %d %d %d %08x %08x %08x\n", gameWon ? 1 : 0, lives, basketballsCollected,
                replayProgress().frame, bitsOf(place.x()), bitsOf(place.y()), bitsOf(place.z()));
    stopReplay();
    shutdownGame();
    return gameEnded ? 0 : 1;
}
