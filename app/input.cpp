#include "app/input.h"

#include "app/entry.h"
#include "app/pad_reading.h"

#include <GLFW/glfw3.h>

namespace {

class GlfwInput final : public InputSource {
public:
    int getKey(int key) override { return glfwGetKey(window, key); }
    int getMouseButton(int button) override { return glfwGetMouseButton(window, button); }
    void getCursorPos(double* x, double* y) override { glfwGetCursorPos(window, x, y); }
    void setCursorPos(double x, double y) override { glfwSetCursorPos(window, x, y); }
    double getTime() override { return glfwGetTime(); }
    PadState getPad() override { return readFirstPad(); }
};

GlfwInput glfwInput;
InputSource* activeSource = &glfwInput;

}  // namespace

InputSource& input() { return *activeSource; }

void setInputSource(InputSource* source) { activeSource = source ? source : &glfwInput; }
