/*
 * Both window callbacks act in one direction only, on focus lost or window iconified, and ask for
 * the same pause; the opposite events do nothing.
 */
#include "desktop/focus_pause.h"

#include "app/entry.h"
#include "app/pause.h"

#include <GLFW/glfw3.h>

void onWindowFocus(GLFWwindow*, int focused)
{
    if (focused == GLFW_FALSE) {
        pauseRunningGame(PauseReason::Window);
    }
}

void onWindowIconify(GLFWwindow*, int iconified)
{
    if (iconified == GLFW_TRUE) {
        pauseRunningGame(PauseReason::Window);
    }
}

void listenToWindowAttention()
{
    glfwSetWindowFocusCallback(window, onWindowFocus);
    glfwSetWindowIconifyCallback(window, onWindowIconify);
}
