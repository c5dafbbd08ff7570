#include "replays/input_playback.h"

#include "replays/run_controls.h"

#include <GLFW/glfw3.h>

InputPlayback::InputPlayback(const Replay& replay) : times(replay.times)
{
    for (const KeyChange& change : replay.keys) {
        auto& controls = change.mouseButton ? buttons : keys;
        controls[change.code].changes.emplace_back(change.read, change.pressed);
    }
    for (const CursorChange& change : replay.cursor) {
        cursor.changes.emplace_back(change.read, Cursor{change.x, change.y});
    }
    for (const PadChange& change : replay.pads) {
        pad.changes.emplace_back(change.read, change.pad);
    }
    pad.current = replay.start.pad;
    pad.current.name = "the replay's pad";
    for (auto& change : pad.changes) {
        change.second.name = pad.current.name;
    }
    holdClock(replay.start.frameTime, false);
}

void InputPlayback::holdClock(double base, bool running)
{
    clockBase = base;
    clockRuns = running;
    clockSince = installedInput().getTime();
}

double InputPlayback::heldClock()
{
    return clockRuns ? clockBase + (installedInput().getTime() - clockSince) : clockBase;
}

int InputPlayback::keyAnswer(Control<bool>& control) { return control.answer(playing) ? GLFW_PRESS : GLFW_RELEASE; }

int InputPlayback::getKey(int key)
{
    if (isRunKey(key)) {
        return keyAnswer(keys[key]);
    }
    // R would start a new game over the replay's end screen: the player's R
    // leaves the replay instead (replays/replay_viewer.h).
    if (key == GLFW_KEY_R) {
        return GLFW_RELEASE;
    }
    return installedInput().getKey(key);
}

int InputPlayback::getMouseButton(int button) { return keyAnswer(buttons[button]); }

void InputPlayback::getCursorPos(double* x, double* y)
{
    const Cursor& answer = cursor.answer(playing);
    *x = answer.x;
    *y = answer.y;
}

// The player's pointer stays captured and put back, as in a game; between
// the run's reads the game's own placing is what it reads next.
void InputPlayback::setCursorPos(double x, double y)
{
    installedInput().setCursorPos(x, y);
    if (!playing) {
        cursor.current = Cursor{x, y};
    }
}

double InputPlayback::getTime()
{
    if (!playing) {
        return heldClock();
    }
    if (timeReads < times.size()) {
        return times[timeReads++];
    }
    ranOut = true;
    return heldClock();
}

const PadState& InputPlayback::getPad() { return pad.answer(playing); }
