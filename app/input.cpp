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

// What everyone but the screen reads while a screen holds the input: nothing
// pressed, nothing moved, the pad as it stood, the clock as it runs.
class HeldInput final : public InputSource {
public:
    int getKey(int) override { return GLFW_RELEASE; }
    int getMouseButton(int) override { return GLFW_RELEASE; }
    void getCursorPos(double* x, double* y) override
    {
        *x = 0.0;
        *y = 0.0;
    }
    void setCursorPos(double x, double y) override { activeSource->setCursorPos(x, y); }
    double getTime() override { return activeSource->getTime(); }
    // A button that read up only because the screen opened would be let go.
    const PadState& getPad() override { return padWhenHeld; }

    PadState padWhenHeld;
};

HeldInput heldInput;
bool inputHeld = false;

// Sticky keys and buttons hold a press until it is read: read now, the
// presses made while the screen stood over the game never reach it. So does
// the motion of the pointer, which is put back where a frame leaves it.
void spendWhatTheScreenTook(InputSource& source)
{
    for (int key = GLFW_KEY_SPACE; key <= GLFW_KEY_LAST; ++key) {
        source.getKey(key);
    }
    for (int button = GLFW_MOUSE_BUTTON_1; button <= GLFW_MOUSE_BUTTON_LAST; ++button) {
        source.getMouseButton(button);
    }
    source.setCursorPos(0.0, 0.0);
}

}  // namespace

const PadState& InputSource::getPad()
{
    static const PadState noPad;
    return noPad;
}

InputSource& input() { return activeWrapper ? *activeWrapper : installedInput(); }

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

InputSource& installedInput() { return inputHeld ? static_cast<InputSource&>(heldInput) : *activeSource; }

void holdInputForScreen(bool held)
{
    if (held == inputHeld) {
        return;
    }
    inputHeld = held;
    if (held) {
        heldInput.padWhenHeld = activeSource->getPad();
    } else {
        spendWhatTheScreenTook(*activeSource);
    }
}

bool inputHeldForScreen() { return inputHeld; }

InputSource& screenInput() { return *activeSource; }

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
