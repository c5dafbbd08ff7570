#pragma once
// Keys, buttons, cursor, gamepad and clock as a test or the benchmark scripts
// them, with GLFW's sticky-key semantics: a key let go before anyone looked
// still reads as pressed once.

#include "app/input.h"

#include <map>

class ScriptedInput final : public InputSource {
public:
    ScriptedInput();   // installs itself as the game's input source
    ~ScriptedInput() override;  // puts the GLFW source back
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    void press(int key);
    void release(int key);
    // Pressed and let go between two frames.
    void tap(int key);
    void pressButton(int button);
    void releaseButton(int button);
    // Mouse motion since the cursor was last put back.
    void moveCursor(double dx, double dy);
    void setTime(double seconds) { now = seconds; }
    void advanceTime(double seconds) { now += seconds; }
    // From now on the clock is GLFW's: the game runs as fast as the machine lets it.
    void followRealClock() { realClock = true; }

    int getKey(int key) override;
    int getMouseButton(int button) override;
    void getCursorPos(double* x, double* y) override;
    void setCursorPos(double x, double y) override;
    double getTime() override;
    const PadState& getPad() override { return pad; }

    double cursorX = 0.0;
    double cursorY = 0.0;
    // Read as it stands: a pad has no sticky buttons.
    PadState pad;

private:
    enum class State { Released, Pressed, Stuck };
    static int query(std::map<int, State>& states, int code);
    static void letGo(std::map<int, State>& states, int code);

    std::map<int, State> keys;
    std::map<int, State> buttons;
    double now = 0.0;
    bool realClock = false;
};
