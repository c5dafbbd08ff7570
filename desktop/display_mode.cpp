#include "desktop/display_mode.h"

#include "app/entry.h"

#include <GLFW/glfw3.h>

#include <algorithm>

namespace {

struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 1024;
    int height = 768;
};

// Where the window was, for the way back from full screen.
WindowPlace windowed;
// A window opened in full screen has no windowed place yet: it gets one the
// first time it becomes a window.
bool placeRemembered = false;

int overlap(int start, int length, int otherStart, int otherLength)
{
    return std::max(0, std::min(start + length, otherStart + otherLength) - std::max(start, otherStart));
}

// The monitor that shows the largest part of the window.
GLFWmonitor* monitorUnderWindow()
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    glfwGetWindowPos(window, &x, &y);
    glfwGetWindowSize(window, &width, &height);
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    GLFWmonitor* best = glfwGetPrimaryMonitor();
    int bestArea = 0;
    for (int i = 0; i < count; ++i) {
        int monitorX = 0;
        int monitorY = 0;
        glfwGetMonitorPos(monitors[i], &monitorX, &monitorY);
        const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
        if (!mode) {
            continue;
        }
        const int area = overlap(x, width, monitorX, mode->width) * overlap(y, height, monitorY, mode->height);
        if (area > bestArea) {
            bestArea = area;
            best = monitors[i];
        }
    }
    return best;
}

void enterFullScreen()
{
    GLFWmonitor* monitor = monitorUnderWindow();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (!mode) {
        return;
    }
    glfwGetWindowPos(window, &windowed.x, &windowed.y);
    glfwGetWindowSize(window, &windowed.width, &windowed.height);
    placeRemembered = true;
    // The monitor's own mode: GLFW then has no mode to change.
    glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
}

void leaveFullScreen(GLFWmonitor* monitor)
{
    if (!placeRemembered) {
        int monitorX = 0;
        int monitorY = 0;
        glfwGetMonitorPos(monitor, &monitorX, &monitorY);
        const GLFWvidmode* mode = glfwGetVideoMode(monitor);
        windowed.x = monitorX + (mode ? std::max(0, (mode->width - windowed.width) / 2) : 0);
        windowed.y = monitorY + (mode ? std::max(0, (mode->height - windowed.height) / 2) : 0);
        placeRemembered = true;
    }
    glfwSetWindowMonitor(window, nullptr, windowed.x, windowed.y, windowed.width, windowed.height, GLFW_DONT_CARE);
}

}  // namespace

void toggleFullScreen()
{
    if (GLFWmonitor* monitor = glfwGetWindowMonitor(window)) {
        leaveFullScreen(monitor);
    } else {
        enterFullScreen();
    }
}

void rememberWindowedSize(int width, int height)
{
    windowed.width = width;
    windowed.height = height;
    placeRemembered = false;
}
