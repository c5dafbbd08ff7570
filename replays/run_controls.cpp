#include "replays/run_controls.h"

#include "app/input.h"

#include <GLFW/glfw3.h>

bool isRunKey(int key) { return key == GLFW_KEY_SPACE || key == GLFW_KEY_P || key == GLFW_KEY_C; }

// Sticky keys, as the game's own key test has them: a press since the last
// read reads once more as down.
bool playerKeyReleased(int key)
{
    InputSource& player = installedInput();
    return player.getKey(key) == GLFW_PRESS && player.getKey(key) == GLFW_RELEASE;
}
