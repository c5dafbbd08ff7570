#pragma once
// The one seam through which keys, mouse, gamepad and clock reach the game.
//
// The game reads input and time only through input(): by default that is the
// GLFW window, a test installs a scripted source and steps the real frame loop
// with exactly the keys, cursor motion, pad and time stamps it wants.

#include "app/pad_state.h"

class InputSource {
public:
    virtual ~InputSource() = default;
    // GLFW_PRESS or GLFW_RELEASE, with GLFW's sticky-key semantics.
    virtual int getKey(int key) = 0;
    virtual int getMouseButton(int button) = 0;
    virtual void getCursorPos(double* x, double* y) = 0;
    virtual void setCursorPos(double x, double y) = 0;
    // Seconds, as glfwGetTime.
    virtual double getTime() = 0;
    // The pad as it is now. Pads have no sticky buttons: a press and its
    // release between two reads are never seen.
    virtual PadState getPad() { return {}; }
};

InputSource& input();
// nullptr puts the GLFW source back. The caller keeps ownership.
void setInputSource(InputSource* source);
