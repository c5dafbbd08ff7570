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

// Last of the frame's controls: whatever pauses the game after this comes
// from the window's events.
void onControls()
{
    const PadPresses pad = readPlayerPad();
    if (replayOn()) {
        replayPlayerControls(pad);
    } else {
        tablePadControls(pad);
    }
    replayAfterControls();
    recordAfterControls();
}

}  // namespace

void installReplays()
{
    setInputWrapper(&runRecorder());
    keepRunReplaysFrom(replayOfEndedRun);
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
