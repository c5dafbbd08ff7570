#pragma once

struct GLFWwindow;

// The size the window has, in the framebuffer's pixels, from the setup on;
// app/window_size.h alone writes it. The size a start asks for is another
// value (app/window_request.h).
extern int windowWidth;
extern int windowHeight;
extern GLFWwindow* window;  // the one window

// The whole program: arguments, window, setup, main loop. Returns the exit status.
int runProgram(int argc, char** argv);
