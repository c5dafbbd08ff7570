#include "app/keys.h"

#include "app/entry.h"
#include "app/game_setup.h"
#include "app/game_state.h"
#include "app/input.h"
#include "app/key_table.h"
#include "app/pause.h"

#include <GLFW/glfw3.h>

bool keyReleased(int key)
{
    return input().getKey(key) == GLFW_PRESS && input().getKey(key) == GLFW_RELEASE;
}

// Each key is tested in every frame before the state it acts on is looked at,
// so a release is consumed even when it has no effect.
void handleControlKeys()
{
    if (keyReleased(GLFW_KEY_R) && gameEnded) {
        setupGame();
    }
    if (input().getKey(GLFW_KEY_ESCAPE) != GLFW_RELEASE) {
        glfwSetWindowShouldClose(window, GLFW_TRUE);
    }
    if (keyReleased(GLFW_KEY_SPACE) && !gameStarted) {
        gameStarted = true;
    }
    if (keyReleased(GLFW_KEY_P)) {
        togglePause();
    }
    if (keyReleased(GLFW_KEY_C)) {
        collisionDetection = !collisionDetection;
    }
    // Before the swap: a screenshot reads the frame just drawn from the back buffer.
    handleBoundKeys();
}
