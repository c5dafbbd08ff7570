// GLFW's standard gamepad layout read into the game's pad: each control from
// its own button or axis index, and nothing from the others.
#include "pad/pad_reading.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct Control {
    const char* name;
    int button;
    bool PadState::*field;
};

const std::vector<Control> controls{
    {"A", GLFW_GAMEPAD_BUTTON_A, &PadState::south},
    {"Start", GLFW_GAMEPAD_BUTTON_START, &PadState::start},
    {"Back", GLFW_GAMEPAD_BUTTON_BACK, &PadState::back},
    {"d-pad left", GLFW_GAMEPAD_BUTTON_DPAD_LEFT, &PadState::dpadLeft},
    {"d-pad right", GLFW_GAMEPAD_BUTTON_DPAD_RIGHT, &PadState::dpadRight},
    {"d-pad up", GLFW_GAMEPAD_BUTTON_DPAD_UP, &PadState::dpadUp},
    {"d-pad down", GLFW_GAMEPAD_BUTTON_DPAD_DOWN, &PadState::dpadDown},
    {"Y", GLFW_GAMEPAD_BUTTON_Y, &PadState::north},
    {"X", GLFW_GAMEPAD_BUTTON_X, &PadState::west},
    {"B", GLFW_GAMEPAD_BUTTON_B, &PadState::east},
    {"RB", GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER, &PadState::rightShoulder},
};

GLFWgamepadstate restingPad()
{
    GLFWgamepadstate state{};
    for (unsigned char& button : state.buttons) {
        button = GLFW_RELEASE;
    }
    // Triggers rest at -1 in GLFW's layout; the sticks at 0.
    state.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = -1.0f;
    state.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = -1.0f;
    return state;
}

TEST(PadReading, EveryButtonTheGameUsesComesFromItsOwnIndex)
{
    for (const Control& pressed : controls) {
        SCOPED_TRACE(pressed.name);
        GLFWgamepadstate state = restingPad();
        state.buttons[pressed.button] = GLFW_PRESS;
        const PadState pad = padStateFrom(state);
        EXPECT_TRUE(pad.connected);
        for (const Control& other : controls) {
            EXPECT_EQ(pad.*other.field, other.button == pressed.button) << other.name;
        }
    }
}

TEST(PadReading, ButtonsAndAxesTheGameDoesNotUseChangeNothing)
{
    const int unused[] = {GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, GLFW_GAMEPAD_BUTTON_GUIDE, GLFW_GAMEPAD_BUTTON_LEFT_THUMB,
                          GLFW_GAMEPAD_BUTTON_RIGHT_THUMB};
    GLFWgamepadstate state = restingPad();
    for (const int button : unused) {
        state.buttons[button] = GLFW_PRESS;
    }
    for (const int axis : {GLFW_GAMEPAD_AXIS_LEFT_Y, GLFW_GAMEPAD_AXIS_RIGHT_X, GLFW_GAMEPAD_AXIS_RIGHT_Y,
                           GLFW_GAMEPAD_AXIS_LEFT_TRIGGER, GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER}) {
        state.axes[axis] = 1.0f;
    }
    const PadState pad = padStateFrom(state);
    EXPECT_TRUE(pad.connected);
    EXPECT_EQ(pad.leftX, 0.0f);
    for (const Control& control : controls) {
        EXPECT_FALSE(pad.*control.field) << control.name;
    }
}

TEST(PadReading, TheLeftStickSidewaysIsTheSteeringAxis)
{
    for (const float x : {-1.0f, -0.3f, 0.75f, 1.0f}) {
        GLFWgamepadstate state = restingPad();
        state.axes[GLFW_GAMEPAD_AXIS_LEFT_X] = x;
        EXPECT_EQ(padStateFrom(state).leftX, x);
    }
}

}  // namespace

namespace {

int padReads = 0;

void countedPad(PadState& pad)
{
    ++padReads;
    pad = PadState{};
    pad.connected = true;
    pad.leftX = 0.25f * static_cast<float>(padReads);
}

}  // namespace

// The pad is asked for by the steering, the pad's keys and the replays in one
// frame; the window's source polls the joystick devices once a frame for all
// of them, and they all see the same pad.
TEST(PadReading, TheWindowReadsThePadOnceBetweenTwoEventPolls)
{
    setInputSource(nullptr);
    setPadReader(countedPad);
    const float first = input().getPad().leftX;
    EXPECT_EQ(input().getPad().leftX, first);
    EXPECT_EQ(input().getPad().leftX, first);
    EXPECT_EQ(padReads, 1);

    pollInput();
    EXPECT_NE(input().getPad().leftX, first);
    EXPECT_EQ(input().getPad().leftX, input().getPad().leftX);
    EXPECT_EQ(padReads, 2);
    setPadReader(nullptr);
}
