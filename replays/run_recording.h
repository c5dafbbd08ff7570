#pragma once
// Every game that is not a replay records its run: from the first frame in
// which it runs to the frame in which it ends. The score keeping takes the
// replay with the run when the game ends (scores/score_keeping.h).

#include "replays/input_recorder.h"
#include "scores/score_keeping.h"
#include "scores/score_table.h"

#include <optional>
#include <string>

// The wrapper that records; it stands between the game and its input
// whenever no replay plays.
InputRecorder& runRecorder();

// A new game that is no replay: its course is noted, and its run is recorded
// once it starts.
void recordNewGame();
// No run is recorded until the next new game (a replay plays).
void recordNothing();
// Once a frame, before its clock is read.
void recordFrameBegins();

// The replay of the run that just ended, as the table keeps the run, to be
// made when it is kept; empty when it was not recorded or outgrew a replay in
// its last frame. One whose text would not read back is not made.
ReplayText replayOfEndedRun(const ScoreRun& run);
