#pragma once

struct GLFWwindow;

extern int windowWidth;       // 1024 unless given; the setup later reads the real client size
extern int windowHeight;      // 768 unless given
extern GLFWwindow* window;    // the one window

// The window a start opens when the command line chooses none: 1024 x 768 in
// a window, unless an addition (the kept settings) changed it in the
// ProgramStart hooks. The entry itself opens it as a window; a full screen
// asked for here is left to the desktop support, which takes the monitor's
// own mode as F11 does, so a kept choice never changes the monitor's mode.
struct StartWindow {
    int width = 1024;
    int height = 768;
    bool fullScreen = false;
};
extern StartWindow startWindow;
// Whether the command line gave the three arguments, which win over startWindow for this run.
extern bool windowFromCommandLine;

// The whole program: arguments, window, setup, main loop. Returns the exit status.
int runProgram(int argc, char** argv);
