/*
 * Keeps the pause as a set of bits, one per reason, and derives the paused flag from whether the
 * set is empty. Each change of the set goes through holdFor, which calls the sound code only when
 * the flag flips, so a reason added or lifted beneath another leaves the sound alone.
 */
#include "app/pause.h"

#include "app/game_sound.h"
#include "app/game_state.h"

#include <array>

namespace {

bool paused = false;
PauseState current;
// Indexed by PauseReason; one bit each leaves room for 32.
std::array<unsigned, 32> runningGamesPaused{};

constexpr unsigned bitOf(PauseReason reason) { return 1u << static_cast<unsigned>(reason); }

constexpr unsigned liftedByP = bitOf(PauseReason::Player) | bitOf(PauseReason::Window) | bitOf(PauseReason::Pad) |
                               bitOf(PauseReason::Screen);

// The one place that writes gamePaused, and the sound follows it.
void holdFor(unsigned reasons)
{
    current.reasons = reasons;
    const bool pausedNow = reasons != 0;
    if (pausedNow != paused) {
        paused = pausedNow;
        applySoundSwitches();
    }
}

bool gameRuns() { return gameStarted && !gameEnded && !paused; }

}  // namespace

const bool& gamePaused = paused;

void togglePause()
{
    // With Window and ReplayHold set the reasons are 2 | 16 = 18: P leaves 16, still paused, and a
    // second P adds the player's bit, giving 17.
    if ((current.reasons & liftedByP) != 0) {
        holdFor(current.reasons & ~liftedByP);
    } else {
        holdFor(current.reasons | bitOf(PauseReason::Player));
    }
}

void pauseRunningGame(PauseReason reason)
{
    // A paused game takes no second reason here: if the window pauses it and the pad is then lost,
    // only the window's bit and count are recorded.
    if (gameRuns()) {
        ++runningGamesPaused[static_cast<std::size_t>(reason)];
        holdFor(current.reasons | bitOf(reason));
    }
}

void pauseFor(PauseReason reason) { holdFor(current.reasons | bitOf(reason)); }

void liftPause(PauseReason reason) { holdFor(current.reasons & ~bitOf(reason)); }

unsigned timesPausedFor(PauseReason reason) { return runningGamesPaused[static_cast<std::size_t>(reason)]; }

unsigned timesPausedFromOutside() { return timesPausedFor(PauseReason::Window) + timesPausedFor(PauseReason::Screen); }

PauseState currentPause() { return current; }

void setPause(PauseState state) { holdFor(state.reasons); }

PauseState runPause(bool pausedAtStart) { return PauseState{pausedAtStart ? bitOf(PauseReason::Player) : 0u}; }
