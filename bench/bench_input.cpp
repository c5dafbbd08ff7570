/*
 * Answers the game's input queries from a map of key states that press(), release() and tap()
 * change, with the time taken from GLFW's clock.
 */
#include "bench_input.h"

#include <GLFW/glfw3.h>

BenchInput::BenchInput() { setInputSource(this); }

BenchInput::~BenchInput() { setInputSource(nullptr); }

void BenchInput::press(int key) { keys[key] = State::Pressed; }

void BenchInput::release(int key)
{
    State& state = keys[key];
    // A pressed key turns Stuck, which getKey() reports as pressed once and then clears; a second
    // release() before that read drops the press.
    state = state == State::Pressed ? State::Stuck : State::Released;
}

void BenchInput::tap(int key)
{
    press(key);
    release(key);
}

int BenchInput::getKey(int key)
{
    State& state = keys[key];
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

int BenchInput::getMouseButton(int) { return GLFW_RELEASE; }

void BenchInput::getCursorPos(double* x, double* y)
{
    *x = 0.0;
    *y = 0.0;
}

void BenchInput::setCursorPos(double, double) {}

double BenchInput::getTime() { return glfwGetTime(); }
