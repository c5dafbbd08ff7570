#include "app/keys.h"

#include "app/display_mode.h"
#include "app/entry.h"
#include "app/game_setup.h"
#include "app/game_sound.h"
#include "app/game_state.h"
#include "app/input.h"
#include "app/pause.h"
#include "app/screenshot.h"

#include <GLFW/glfw3.h>

namespace {

// Players let go of Alt and Enter in either order, so Alt counts when it was
// down in this frame or the one before.
bool altBefore = false;

bool altEnterReleased()
{
    const bool altNow =
        input().getKey(GLFW_KEY_LEFT_ALT) == GLFW_PRESS || input().getKey(GLFW_KEY_RIGHT_ALT) == GLFW_PRESS;
    const bool altDown = altNow || altBefore;
    altBefore = altNow;
    return keyReleased(GLFW_KEY_ENTER) && altDown;
}

}  // namespace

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
    if (keyReleased(GLFW_KEY_M)) {
        toggleSound();
    }
    const bool f11 = keyReleased(GLFW_KEY_F11);
    const bool altEnter = altEnterReleased();
    if (f11 || altEnter) {
        toggleFullScreen();
    }
    // Before the swap: the frame just drawn is still in the back buffer.
    if (keyReleased(GLFW_KEY_F12)) {
        takeScreenshot();
    }
}
