#pragma once
// Records what the game reads of a run (replays/run_controls.h) on its way
// from the installed source, which answers every read as before: the
// recording is a copy of answers, not a second reader.

#include "app/input.h"
#include "replays/replay_file.h"

#include <cstdint>
#include <map>

class InputRecorder final : public InputSource {
public:
    // From the next read on, the run's reads are kept, each control's counted
    // from 0. The pad as last read becomes the run's pad at its start.
    void begin();
    // Nothing more is kept; what was kept stays until the next begin.
    void stop();
    // Stops, and drops what was kept: the run outgrew a replay.
    void abandon();
    // The window paused the game before this frame (the first is 1).
    void keepWindowPause(int frame);
    bool recording() const { return active; }
    bool abandoned() const { return dropped; }
    // The clock readings, the controls' changes and the start pad.
    const Replay& kept() const { return replay; }

    int getKey(int key) override;
    int getMouseButton(int button) override;
    void getCursorPos(double* x, double* y) override;
    void setCursorPos(double x, double y) override;
    double getTime() override;
    const PadState& getPad() override;

private:
    struct KeyState {
        std::uint32_t reads = 0;
        bool pressed = false;
    };

    void keepKey(std::map<int, KeyState>& states, bool mouseButton, int code, int answer);
    bool roomForChange();
    // The pad as the replay keeps it: without its name, numbered within the run.
    const PadState& keptPad(const PadState& now);

    bool active = false;
    bool dropped = false;
    Replay replay;
    std::map<int, KeyState> keys;
    std::map<int, KeyState> buttons;
    std::uint32_t cursorReads = 0;
    double cursorX = 0.0;
    double cursorY = 0.0;
    std::uint32_t padReads = 0;
    PadState pad;
    PadState lastPad;  // read before the run, too
    PadState padAsKept;  // the latest read as the replay keeps it
    // The system's number of the run's latest pad, and that pad's number in the run.
    int latestConnection = 0;
    int padsSeen = 0;
};
