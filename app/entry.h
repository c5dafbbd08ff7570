#pragma once

struct GLFWwindow;

extern int windowWidth;       // 1024 unless given; the setup later reads the real client size
extern int windowHeight;      // 768 unless given
extern GLFWwindow* window;    // the one window

// The whole program: arguments, window, setup, main loop. Returns the exit status.
int runProgram(int argc, char** argv);
