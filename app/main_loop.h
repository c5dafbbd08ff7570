#pragma once

struct GLFWwindow;

// Window-size callback: the viewport, the projection and the text layout
// follow the window's new size.
// The size comes in screen units; the picture takes the framebuffer's pixels.
void onWindowResize(GLFWwindow* resizedWindow, int width, int height);
// Framebuffer-size callback: the same for a framebuffer that changed alone,
// as on a move to a monitor of another scale.
void onFramebufferResize(GLFWwindow* resizedWindow, int width, int height);

// One frame of the main loop: the additions' frame start, time, clear,
// camera, update, render, control keys, swap and poll, error report, option
// keys. While the window has no area the game neither advances nor draws.
void runFrame();

// Runs frames until the window is asked to close, then shuts the game down.
void mainLoop();
