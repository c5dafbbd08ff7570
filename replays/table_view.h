#pragma once
// The table of the best runs on the title screen. TAB shows it in place of
// the title texts and hides it again; UP and DOWN choose a run and ENTER
// plays its replay. The pad's Y, d-pad and X do the same. Nothing of it acts
// once the game has started, and the title texts are back, as they were,
// whenever it is hidden.

#include "render/hud_lines.h"
#include "replays/best_runs.h"
#include "replays/player_pad.h"

#include <vector>

// The lines of the table view with `chosen` marked, offsets from the middle
// of the window: a heading, the column heads, one line per cell of each row
// (place, score, basketballs, lives, won or lost, date, replay), and how to
// use it.
std::vector<HudLine> tableViewLines(const BestRuns& runs, std::size_t chosen);

// TAB, UP, DOWN and ENTER (not Alt+Enter, which is full screen).
void toggleTableView();
void chooseEarlierRun();
void chooseLaterRun();
void playChosenRun();
// The pad's Y, d-pad up and down, and X.
void tablePadControls(const PadPresses& pad);

bool tableViewShown();
// A new game: after a replay that the table started, the table is back.
void tableViewGameSetUp();
// A started game hides the table: the next title screen shows the title texts.
void tableViewFrameBegins();
// Shows it read anew, keeping the chosen row where it can.
void showTableView();
void hideTableView();
