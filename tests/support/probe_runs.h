#pragma once
// The runs the score probe enters, numbered, so that a test can work out the
// table the probe must have left without asking it.

#include "scores/score_table.h"

#include <cstdio>
#include <string>

// Run j of a probe: every field follows from j, the date and time included.
inline ScoreRun probeRun(int j, int score)
{
    ScoreRun run;
    run.score = score;
    run.basketballs = j % 13;
    run.livesLeft = j % 4;
    run.won = j % 2 == 0;
    char when[32];
    std::snprintf(when, sizeof when, "2026-12-%02d %02d:%02d:%02d", 1 + j / 1440 % 28, j / 60 % 24, j % 60, j % 60);
    run.when = when;
    return run;
}

// Ever higher: each run of the endless writer leads the table and changes it.
inline ScoreRun risingRun(int j) { return probeRun(j, 10 * j); }

// The scores of runs 0..99 are 0..990 in steps of 10, each once, in a mixed order.
inline ScoreRun mixedRun(int j) { return probeRun(j, 10 * (j * 37 % 100)); }

// What the probe keeps as the replay of run j: text that names the run.
inline std::string probeReplay(int j) { return "replay of run " + std::to_string(j) + "\n"; }
