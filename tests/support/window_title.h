#pragma once

#include <string>

struct GLFWwindow;

// The title the X server holds for the window (GLFW 3.3 cannot read it back).
std::string windowTitle(GLFWwindow* titled);
