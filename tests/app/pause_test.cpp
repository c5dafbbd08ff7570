// One pause with its reasons: P goes on from whatever paused the game for
// the player (P, the window, the pad), a reason its owner holds outlasts P,
// and the sound follows the pause, whoever set it.
#include "app/game_state.h"
#include "app/pause.h"
#include "support/sound_recorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Drives the pause through tables of steps and checks after each step whether the game is paused
// and whether sound is audible exactly when it is not. The pause state is global, so each sequence
// begins with running() and each step acts on what the one before it left. A second test checks
// that losing the window or the pad pauses only a running game, and that only such window pauses
// are counted.
struct Step {
    const char* what;
    std::function<void()> act;
    bool pausedAfter;
};

struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

// Gives each row a started game with no pause. The empty PauseState also drops a hold left by an
// earlier row, which P could not lift.
void running()
{
    gameStarted = true;
    gameEnded = false;
    setPause(PauseState{});
}

// Shared by several sequences. byP expects the game to go on, so a P that should pause is written
// out in its sequence.
const Step byWindow{"the window loses the focus", [] { pauseRunningGame(PauseReason::Window); }, true};
const Step byP{"P", togglePause, false};

TEST(Pause, ReasonsAndP)
{
    // Declared before the table because two of its steps capture it by reference: one saves the
    // player's pause here and a later one puts it back.
    PauseState players;
    const std::vector<Sequence> sequences{
        {"the window's pause goes on by P", {byWindow, byP}},
        {"the pad's and then the window's: one P lifts both",
         {{"the pad is lost", [] { pauseRunningGame(PauseReason::Pad); }, true},
          {"the window loses the focus", [] { pauseRunningGame(PauseReason::Window); }, true},
          byP}},
        {"a hold outlasts P, and P's own pause outlasts the hold",
         {{"held", [] { pauseFor(PauseReason::ReplayHold); }, true},
          {"P", togglePause, true},
          {"hold lifted", [] { liftPause(PauseReason::ReplayHold); }, true},
          {"P", togglePause, false}}},
        {"a run's pause swapped in whole, and the player's own back",
         {byWindow,
          {"the run's, not paused, swapped in",
           [&] {
               // Must come before setPause, which replaces the state being saved.
               players = currentPause();
               setPause(runPause(false));
           },
           false},
          {"the run's P", togglePause, true},
          {"the player's own back", [&] { setPause(players); }, true},
          byP}},
        {"P pauses at the title", {{"at the title", [] { gameStarted = false; }, false}, {"P", togglePause, true}}},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        // In place before running(), so it also hears that call lift the pause.
        SoundRecorder sounds;
        running();
        for (const Step& step : sequence.steps) {
            SCOPED_TRACE(step.what);
            step.act();
            EXPECT_EQ(gamePaused, step.pausedAfter);
            EXPECT_EQ(sounds.audible(), !gamePaused);
        }
    }
}

// Events the player did not choose pause a running game only, and only such
// pauses are counted: a replay tells the window's pauses by them.
TEST(Pause, OnlyARunningGamePausesForTheWindowOrThePad)
{
    const std::vector<std::pair<const char*, std::function<void()>>> notRunning{
        {"at the title", [] { gameStarted = false; }},
        {"ended", [] { gameEnded = true; }},
        {"paused by P", togglePause},
        {"held", [] { pauseFor(PauseReason::ReplayHold); }},
    };
    for (const auto& [name, reach] : notRunning) {
        SCOPED_TRACE(name);
        running();
        reach();
        // False at the title and after the end, true for P and the hold; the two calls below must
        // leave it as it was.
        const bool paused = gamePaused;
        const unsigned windowPauses = timesPausedFor(PauseReason::Window);
        pauseRunningGame(PauseReason::Window);
        pauseRunningGame(PauseReason::Pad);
        EXPECT_EQ(gamePaused, paused);
        EXPECT_EQ(timesPausedFor(PauseReason::Window), windowPauses);
    }
    running();
    // The count is compared with its earlier value, as previous tests may already have raised it.
    const unsigned windowPauses = timesPausedFor(PauseReason::Window);
    pauseRunningGame(PauseReason::Window);
    EXPECT_TRUE(gamePaused);
    EXPECT_EQ(timesPausedFor(PauseReason::Window), windowPauses + 1);
    // Leaves no pause behind for tests that run later in the same process.
    setPause(PauseState{});
}

}  // namespace
