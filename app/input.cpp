#include "app/input.h"

#include "app/entry.h"

#include <GLFW/glfw3.h>

namespace {

PadReader padReader = nullptr;

class GlfwInput final : public InputSource {
public:
    int getKey(int key) override { return glfwGetKey(window, key); }
    int getMouseButton(int button) override { return glfwGetMouseButton(window, button); }
    void getCursorPos(double* x, double* y) override { glfwGetCursorPos(window, x, y); }
    void setCursorPos(double x, double y) override { glfwSetCursorPos(window, x, y); }
    double getTime() override { return glfwGetTime(); }
    // Reading a pad polls the joystick devices, and the game asks for it from
    // several places in a frame: it is read once between two event polls, so
    // every reader of one frame sees the same pad.
    const PadState& getPad() override
    {
        if (!padRead) {
            if (padReader) {
                padReader(pad);
            } else {
                pad = PadState{};
            }
            padRead = true;
        }
        return pad;
    }

    void forgetPad() { padRead = false; }

private:
    PadState pad;
    bool padRead = false;
};

GlfwInput glfwInput;
InputSource* activeSource = &glfwInput;
InputSource* activeWrapper = nullptr;
unsigned sourceChanges = 0;

}  // namespace

const PadState& InputSource::getPad()
{
    static const PadState noPad;
    return noPad;
}

InputSource& input() { return activeWrapper ? *activeWrapper : *activeSource; }

void setInputSource(InputSource* source)
{
    InputSource* const next = source ? source : &glfwInput;
    sourceChanges += next != activeSource ? 1 : 0;
    activeSource = next;
}

void setInputWrapper(InputSource* wrapper)
{
    sourceChanges += wrapper != activeWrapper ? 1 : 0;
    activeWrapper = wrapper;
}

unsigned inputSourceChanges() { return sourceChanges; }

InputSource& installedInput() { return *activeSource; }

void setPadReader(PadReader reader)
{
    padReader = reader;
    glfwInput.forgetPad();
}

void pollInput()
{
    glfwPollEvents();
    glfwInput.forgetPad();
}
