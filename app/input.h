#pragma once
// The one seam through which keys, mouse and clock reach the game.
//
// The game reads input and time only through input(): by default that is the
// GLFW window, a test installs a scripted source and steps the real frame loop
// with exactly the keys, cursor motion and time stamps it wants.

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
};

InputSource& input();
// nullptr puts the GLFW source back. The caller keeps ownership.
void setInputSource(InputSource* source);
