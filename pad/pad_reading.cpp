#include "pad/pad_reading.h"

#include <GLFW/glfw3.h>

#include <array>

namespace {

bool isDown(const GLFWgamepadstate& state, int button) { return state.buttons[button] == GLFW_PRESS; }

// The device's own name and, where it differs, the mapping GLFW chose for it:
// a pad that answers oddly usually has the wrong mapping.
std::string describePad(int joystick)
{
    const char* device = glfwGetJoystickName(joystick);
    const char* mapping = glfwGetGamepadName(joystick);
    std::string name = device ? device : "unnamed joystick";
    if (mapping && name != mapping) {
        name += std::string(" (mapped as ") + mapping + ")";
    }
    return name;
}

// The number of the pad plugged in at `joystick`. GLFW forgets a joystick's
// user pointer when it is unplugged, so one still set marks the pad that was
// there when it was set; a slot freed and filled again between two frames
// holds another pad and gets a new number.
int connectionAt(int joystick)
{
    static std::array<int, GLFW_JOYSTICK_LAST + 1> numbers{};
    static int lastNumber = 0;
    if (glfwGetJoystickUserPointer(joystick) == nullptr) {
        numbers[static_cast<std::size_t>(joystick)] = ++lastNumber;
        glfwSetJoystickUserPointer(joystick, &numbers[static_cast<std::size_t>(joystick)]);
    }
    return numbers[static_cast<std::size_t>(joystick)];
}

// The name of each pad is asked for once, when it is plugged in: GLFW builds
// it anew at every ask, and the pad is read every frame.
const std::string& nameOf(int joystick, int connection)
{
    static int namedConnection = 0;
    static std::string name;
    if (connection != namedConnection) {
        namedConnection = connection;
        name = describePad(joystick);
    }
    return name;
}

}  // namespace

PadState padStateFrom(const GLFWgamepadstate& state)
{
    PadState pad;
    pad.connected = true;
    pad.leftX = state.axes[GLFW_GAMEPAD_AXIS_LEFT_X];
    pad.south = isDown(state, GLFW_GAMEPAD_BUTTON_A);
    pad.start = isDown(state, GLFW_GAMEPAD_BUTTON_START);
    pad.back = isDown(state, GLFW_GAMEPAD_BUTTON_BACK);
    pad.dpadLeft = isDown(state, GLFW_GAMEPAD_BUTTON_DPAD_LEFT);
    pad.dpadRight = isDown(state, GLFW_GAMEPAD_BUTTON_DPAD_RIGHT);
    pad.dpadUp = isDown(state, GLFW_GAMEPAD_BUTTON_DPAD_UP);
    pad.dpadDown = isDown(state, GLFW_GAMEPAD_BUTTON_DPAD_DOWN);
    pad.north = isDown(state, GLFW_GAMEPAD_BUTTON_Y);
    pad.west = isDown(state, GLFW_GAMEPAD_BUTTON_X);
    pad.east = isDown(state, GLFW_GAMEPAD_BUTTON_B);
    pad.rightShoulder = isDown(state, GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER);
    return pad;
}

void readFirstPad(PadState& pad)
{
    for (int joystick = GLFW_JOYSTICK_1; joystick <= GLFW_JOYSTICK_LAST; ++joystick) {
        GLFWgamepadstate state;
        if (glfwJoystickIsGamepad(joystick) && glfwGetGamepadState(joystick, &state)) {
            // The pad is read every frame: the name goes into the storage the
            // last reading's name had, which a name as long takes without allocating.
            std::string name = std::move(pad.name);
            pad = padStateFrom(state);
            pad.connection = connectionAt(joystick);
            name.assign(nameOf(joystick, pad.connection));
            pad.name = std::move(name);
            return;
        }
    }
    pad = PadState{};
}
