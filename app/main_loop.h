#pragma once

struct GLFWwindow;

// Window-size callback: the viewport follows the window, the projection and
// the text layout keep the size of the last game setup.
void onWindowResize(GLFWwindow* resizedWindow, int width, int height);

// One frame of the main loop: time, clear, camera, update, render, control
// keys, swap and poll, error report, option keys.
void runFrame();

// Runs frames until the window is asked to close, then shuts the game down.
void mainLoop();
