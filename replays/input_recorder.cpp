#include "replays/input_recorder.h"

#include "replays/run_controls.h"

#include <GLFW/glfw3.h>

namespace {

std::size_t changeCount(const Replay& replay)
{
    return replay.keys.size() + replay.cursor.size() + replay.pads.size() + replay.windowPauses.size();
}

// Whether two pads answer alike to the game; a replay keeps no names. A pad
// that takes over from another is another pad however alike it answers: the
// game pauses for it.
bool samePad(const PadState& a, const PadState& b)
{
    return a.connected == b.connected && a.connection == b.connection && a.leftX == b.leftX && a.south == b.south &&
           a.start == b.start && a.back == b.back && a.dpadLeft == b.dpadLeft && a.dpadRight == b.dpadRight &&
           a.dpadUp == b.dpadUp && a.dpadDown == b.dpadDown && a.north == b.north && a.west == b.west &&
           a.east == b.east;
}

}  // namespace

void InputRecorder::begin()
{
    replay = Replay{};
    // Room taken before the run for a few minutes of it at 60 frames a
    // second, so that keeping its reads allocates nothing in its frames; a
    // longer run, or a stick that never rests, grows the lists a few times.
    constexpr std::size_t reservedFrames = 4 * 60 * 60;
    constexpr std::size_t reservedChanges = 1024;
    replay.times.reserve(2 * reservedFrames);
    replay.cursor.reserve(reservedFrames);
    replay.keys.reserve(reservedChanges);
    replay.pads.reserve(reservedChanges);
    replay.windowPauses.reserve(reservedChanges);
    latestConnection = 0;
    padsSeen = 0;
    replay.start.pad = keptPad(lastPad);
    keys.clear();
    buttons.clear();
    cursorReads = 0;
    cursorX = 0.0;
    cursorY = 0.0;
    padReads = 0;
    pad = replay.start.pad;
    active = true;
    dropped = false;
}

void InputRecorder::stop() { active = false; }

void InputRecorder::abandon()
{
    active = false;
    dropped = true;
    replay = Replay{};
}

void InputRecorder::keepWindowPause(int frame)
{
    if (active && roomForChange()) {
        replay.windowPauses.push_back(frame);
    }
}

const PadState& InputRecorder::keptPad(const PadState& now)
{
    // Into the same storage every frame, and without the name, so that a
    // read allocates nothing.
    padAsKept = now;
    padAsKept.name.clear();
    if (!now.connected) {
        padAsKept.connection = 0;
        return padAsKept;
    }
    if (padsSeen == 0 || now.connection != latestConnection) {
        latestConnection = now.connection;
        ++padsSeen;
    }
    padAsKept.connection = padsSeen;
    return padAsKept;
}

bool InputRecorder::roomForChange()
{
    if (changeCount(replay) < static_cast<std::size_t>(maxReplayChanges)) {
        return true;
    }
    abandon();
    return false;
}

void InputRecorder::keepKey(std::map<int, KeyState>& states, bool mouseButton, int code, int answer)
{
    KeyState& state = states[code];
    const bool pressed = answer == GLFW_PRESS;
    if (pressed != state.pressed && roomForChange()) {
        replay.keys.push_back({mouseButton, code, state.reads, pressed});
        state.pressed = pressed;
    }
    ++state.reads;
}

int InputRecorder::getKey(int key)
{
    const int answer = installedInput().getKey(key);
    if (active && isRunKey(key)) {
        keepKey(keys, false, key, answer);
    }
    return answer;
}

int InputRecorder::getMouseButton(int button)
{
    const int answer = installedInput().getMouseButton(button);
    if (active) {
        keepKey(buttons, true, button, answer);
    }
    return answer;
}

void InputRecorder::getCursorPos(double* x, double* y)
{
    installedInput().getCursorPos(x, y);
    if (!active) {
        return;
    }
    if ((*x != cursorX || *y != cursorY) && roomForChange()) {
        replay.cursor.push_back({cursorReads, *x, *y});
        cursorX = *x;
        cursorY = *y;
    }
    ++cursorReads;
}

void InputRecorder::setCursorPos(double x, double y) { installedInput().setCursorPos(x, y); }

double InputRecorder::getTime()
{
    const double now = installedInput().getTime();
    if (active) {
        // Every frame reads the clock once, and once more when a life goes.
        if (replay.times.size() < 2u * static_cast<std::size_t>(maxReplayFrames)) {
            replay.times.push_back(now);
        } else {
            abandon();
        }
    }
    return now;
}

const PadState& InputRecorder::getPad()
{
    const PadState& now = installedInput().getPad();
    lastPad = now;
    if (active) {
        const PadState& keptNow = keptPad(now);
        if (!samePad(keptNow, pad) && roomForChange()) {
            replay.pads.push_back({padReads, keptNow});
            pad = keptNow;
        }
        ++padReads;
    }
    return now;
}
