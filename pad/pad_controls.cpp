#include "pad/pad_controls.h"

#include "app/game_setup.h"
#include "app/game_state.h"
#include "app/hooks.h"
#include "app/input.h"
#include "app/options.h"
#include "app/pause.h"
#include "pad/pad_reading.h"

#include <iostream>
#include <optional>

namespace {

// Where the game stood when a button went down. A press acts only where it
// began: the A that jumped as the game ended, let go on the end screen, must
// not throw the score away with a new game.
enum class Phase { Title, Running, Ended };

Phase currentPhase()
{
    if (!gameStarted) {
        return Phase::Title;
    }
    return gameEnded ? Phase::Ended : Phase::Running;
}

// Buttons act when let go, as the keys do: a held button acts once, and the
// A that starts the game is up again before the first running frame, so the
// cat does not jump off the start line.
struct Button {
    bool down = false;
    Phase pressedIn = Phase::Title;

    // True in the first frame the button reads up after a press.
    bool letGo(bool downNow)
    {
        const bool wasDown = down;
        if (downNow && !wasDown) {
            pressedIn = currentPhase();
        }
        down = downNow;
        return wasDown && !downNow;
    }
};

struct PadMemory {
    bool connected = false;
    int connection = 0;  // the pad's PadState::connection: another pad is another pad's buttons
    Button south;
    Button start;
    Button back;
};

PadMemory memory;
// inputSourceChanges() at the last read; none before the first.
std::optional<unsigned> padSource;

// A lost pad is no button let go: the game pauses, if it runs, and nothing else.
void loseThePad()
{
    std::cerr << "Gamepad disconnected" << std::endl;
    memory = PadMemory{};
    pauseRunningGame(PauseReason::Pad);
}

void actOnButtons(const PadState& pad)
{
    if (memory.south.letGo(pad.south)) {
        const Phase pressedIn = memory.south.pressedIn;
        if (pressedIn == Phase::Ended && gameEnded) {
            setupGame();
        } else if (pressedIn == Phase::Title && !gameStarted) {
            gameStarted = true;
        }
    }
    if (memory.start.letGo(pad.start)) {
        if (memory.start.pressedIn == Phase::Ended && gameEnded) {
            setupGame();
        } else {
            togglePause();
        }
    }
    if (memory.back.letGo(pad.back)) {
        showHelp = !showHelp;
    }
}

// A pad read from another source than the last (a replay begins or ends)
// has been that source's pad all along: it takes over without a word and
// without a pause, its buttons down as they stand and none of them let go.
void takeOver(const PadState& pad)
{
    memory = PadMemory{};
    memory.connected = pad.connected;
    memory.connection = pad.connection;
    if (pad.connected) {
        actOnButtons(pad);
    }
}

}  // namespace

void handlePad()
{
    // A copy: a button may start a new game, and with it another source.
    // Kept from frame to frame, so that the name's storage is reused.
    static PadState pad;
    pad = input().getPad();
    const bool otherSource = padSource && *padSource != inputSourceChanges();
    padSource = inputSourceChanges();
    if (otherSource) {
        takeOver(pad);
        return;
    }
    // A pad that takes over from one unplugged in the same frame is both: the
    // first is lost, and the second starts with its own buttons.
    if (memory.connected && (!pad.connected || pad.connection != memory.connection)) {
        loseThePad();
    }
    if (!pad.connected) {
        return;
    }
    if (!memory.connected) {
        std::cerr << "Gamepad connected: " << pad.name << std::endl;
        memory.connected = true;
        memory.connection = pad.connection;
    }
    actOnButtons(pad);
}

void forgetPad()
{
    memory = PadMemory{};
    padSource.reset();
}

void installPad()
{
    setPadReader(readFirstPad);
    addHook(GamePoint::Controls, handlePad);
}
