#include "app/pause.h"

#include "app/game_sound.h"
#include "app/game_state.h"

#include <GLFW/glfw3.h>

void togglePause()
{
    gamePaused = !gamePaused;
    applySoundSwitches();
}

void pauseRunningGame()
{
    if (gameStarted && !gameEnded && !gamePaused) {
        togglePause();
    }
}

void onWindowFocus(GLFWwindow*, int focused)
{
    if (focused == GLFW_FALSE) {
        pauseRunningGame();
    }
}

void onWindowIconify(GLFWwindow*, int iconified)
{
    if (iconified == GLFW_TRUE) {
        pauseRunningGame();
    }
}
