#pragma once
// Keys as the benchmark's pilot presses them, on the real clock: the game
// runs at whatever speed the machine gives it. The mouse never moves, so the
// player runs straight. Keys follow GLFW's sticky-key rule: one let go before
// the game looked still reads as pressed once.

#include "app/input.h"

#include <map>

class BenchInput final : public InputSource {
public:
    BenchInput();            // installs itself as the game's input source
    ~BenchInput() override;  // puts the GLFW source back
    BenchInput(const BenchInput&) = delete;
    BenchInput& operator=(const BenchInput&) = delete;

    void press(int key);
    void release(int key);
    // Pressed and let go between two frames.
    void tap(int key);

    int getKey(int key) override;
    int getMouseButton(int button) override;
    void getCursorPos(double* x, double* y) override;
    void setCursorPos(double x, double y) override;
    double getTime() override;

private:
    enum class State { Released, Pressed, Stuck };
    std::map<int, State> keys;
};
