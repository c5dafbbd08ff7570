#pragma once

struct GLFWwindow;

// Window-size callback: the viewport, the projection and the text layout
// follow the window's new size.
void onWindowResize(GLFWwindow* resizedWindow, int width, int height);

// One frame of the main loop: time, clear, camera, update, render, control
// keys, swap and poll, error report, option keys. While the window has no
// area the game neither advances nor draws.
void runFrame();

// Runs frames until the window is asked to close, then shuts the game down.
void mainLoop();
