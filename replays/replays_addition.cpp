/*
 * Connects replays to the game: the recorder becomes the input wrapper, and hooks, keys and
 * callbacks are registered. The set-up, frame and controls hooks ask replayOn() and serve either
 * the replay, or the recorder and the table view, so a replay is not itself recorded.
 */
#include "replays/replays_addition.h"

#include "app/game_end.h"
#include "app/hooks.h"
#include "app/input.h"
#include "app/key_table.h"
#include "replays/player_pad.h"
#include "replays/replay_viewer.h"
#include "replays/run_recording.h"
#include "replays/table_view.h"
#include "scores/score_keeping.h"

#include <GLFW/glfw3.h>

namespace {

void onGameSetUp()
{
    // Must come before the test below: it may stop the running replay, and the new game is then
    // recorded like any other.
    replayGameSetUp();
    if (!replayOn()) {
        recordNewGame();
        tableViewGameSetUp();
    }
}

void onFrameBegins()
{
    if (replayOn()) {
        replayFrameBegins();
    } else {
        recordFrameBegins();
        tableViewFrameBegins();
    }
}

// The watcher's own pad: it holds and leaves a replay, and chooses one on the table.
void onControls()
{
    const PadPresses pad = readPlayerPad();
    // Tested before the controls act, so a press that leaves the replay does not reach the table
    // in the same call.
    if (replayOn()) {
        replayPlayerControls(pad);
    } else {
        tablePadControls(pad);
    }
}

}  // namespace

void installReplays()
{
    setInputWrapper(&runRecorder());
    keepRunReplaysFrom(replayOfEndedRun);
    tellReplayedGamesBy(replayOn);
    listenToGameEnd(replayGameEnded);
    addHook(GamePoint::GameSetUp, onGameSetUp);
    addHook(GamePoint::FrameBegins, onFrameBegins);
    addHook(GamePoint::Controls, onControls);
    addHook(GamePoint::Closing, stopReplay);
    bindKey(GLFW_KEY_TAB, toggleTableView);
    bindKey(GLFW_KEY_UP, chooseEarlierRun);
    bindKey(GLFW_KEY_DOWN, chooseLaterRun);
    bindKey(GLFW_KEY_ENTER, playChosenRun, KeyChord::WithoutAlt);
    bindKey(GLFW_KEY_KP_ENTER, playChosenRun, KeyChord::WithoutAlt);
}
