#pragma once

struct GLFWwindow;

// True once per key press, in the first frame after the key was let go. Relies
// on sticky keys: a first query reports a press since the last query, a second
// one right after it reports whether the key is still down.
bool keyReleased(int key);

// Window-size callback: the viewport follows the window, the projection and
// the text layout keep the size of the last game setup.
void onWindowResize(GLFWwindow* resizedWindow, int width, int height);

// One frame of the main loop: time, clear, camera, update, render, control
// keys, swap and poll, error report, option keys.
void runFrame();

// Runs frames until the window is asked to close, then shuts the game down.
void mainLoop();
