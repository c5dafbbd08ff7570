/*
 * Keeps one state per key and button and hands it to the game through the InputSource calls.
 * Pressing and releasing write the state, but reading can change it too: a key let go while
 * pressed becomes Stuck, reads as pressed once and as released from then on. The object is the
 * input source from construction to destruction, so scripted input counts only while it lives.
 */
#include "support/scripted_input.h"

#include <GLFW/glfw3.h>

ScriptedInput::ScriptedInput() { setInputSource(this); }

ScriptedInput::~ScriptedInput() { setInputSource(nullptr); }

void ScriptedInput::press(int key) { keys[key] = State::Pressed; }

void ScriptedInput::release(int key) { letGo(keys, key); }

void ScriptedInput::tap(int key)
{
    press(key);
    release(key);
}

void ScriptedInput::pressButton(int button) { buttons[button] = State::Pressed; }

void ScriptedInput::releaseButton(int button) { letGo(buttons, button); }

void ScriptedInput::moveCursor(double dx, double dy)
{
    cursorX += dx;
    cursorY += dy;
}

int ScriptedInput::getKey(int key) { return query(keys, key); }

double ScriptedInput::getTime() { return realClock ? glfwGetTime() : now; }

int ScriptedInput::getMouseButton(int button) { return query(buttons, button); }

void ScriptedInput::getCursorPos(double* x, double* y)
{
    *x = cursorX;
    *y = cursorY;
}

void ScriptedInput::setCursorPos(double x, double y)
{
    cursorX = x;
    cursorY = y;
}

int ScriptedInput::query(std::map<int, State>& states, int code)
{
    // A code not seen before is entered here as Released, the enum's first value.
    State& state = states[code];
    switch (state) {
    case State::Pressed:
        return GLFW_PRESS;
    case State::Stuck:
        state = State::Released;
        return GLFW_PRESS;
    case State::Released:
        break;
    }
    return GLFW_RELEASE;
}

void ScriptedInput::letGo(std::map<int, State>& states, int code)
{
    State& state = states[code];
    // Sticky keys: a release leaves one more PRESS reading for the next query.
    state = state == State::Pressed ? State::Stuck : State::Released;
}
