#pragma once
// Plays a recorded run's input back: the run's reads (replays/run_controls.h)
// are answered from the recording, every other read goes to the installed
// source, the player's own keys and clock.

#include "app/input.h"
#include "replays/replay_file.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class InputPlayback final : public InputSource {
public:
    explicit InputPlayback(const Replay& replay);

    // While counting, the run's reads get their recorded answers, one read
    // after the other. Otherwise the game stands between two of them: every
    // control keeps its last answer and the clock is held.
    void setCounting(bool counting) { playing = counting; }
    // The clock while not counting: `base`, moving on from now with the
    // installed source's clock when `running`.
    void holdClock(double base, bool running);
    // More clock reads than recorded: the game took another way than the run.
    bool clockRanOut() const { return ranOut; }

    int getKey(int key) override;
    int getMouseButton(int button) override;
    void getCursorPos(double* x, double* y) override;
    void setCursorPos(double x, double y) override;
    double getTime() override;
    const PadState& getPad() override;

private:
    // One control's recorded changes, and where its reads have got to.
    template <typename Value>
    struct Control {
        std::vector<std::pair<std::uint32_t, Value>> changes;
        std::size_t next = 0;
        std::uint32_t reads = 0;
        Value current{};

        const Value& answer(bool counting)
        {
            if (!counting) {
                return current;
            }
            while (next < changes.size() && changes[next].first <= reads) {
                current = changes[next++].second;
            }
            ++reads;
            return current;
        }
    };
    struct Cursor {
        double x = 0.0;
        double y = 0.0;
    };

    int keyAnswer(Control<bool>& control);
    double heldClock();

    bool playing = false;
    std::map<int, Control<bool>> keys;
    std::map<int, Control<bool>> buttons;
    Control<Cursor> cursor;
    Control<PadState> pad;
    std::vector<double> times;
    std::size_t timeReads = 0;
    bool ranOut = false;
    double clockBase = 0.0;
    double clockSince = 0.0;
    bool clockRuns = false;
};
