#pragma once
// The game's side of the score table: a finished game is entered once, after
// the frame in which it ended is drawn, and the end screen shows what the
// table said.

#include "scores/score_table.h"

#include <optional>
#include <string>

struct GameEnd;

// What the end screen of the current game shows about the kept table.
struct EndScreenScores {
    bool hasBestBefore = false;  // an earlier run was kept
    int bestBefore = 0;          // the best earlier score
    bool newBest = false;        // this game now leads the table
};
extern EndScreenScores endScreenScores;

// Enters the run into the table on disk and shows what the table said. A
// table that cannot be kept costs one line on standard error and leaves the
// end screen with this game's score alone. A replayed game keeps nothing.
void enterFinishedGame(const GameEnd& end);

// Where the replay of a run that ends comes from, to be kept with it while
// it is in the table: asked once per game that ends (replayed ones aside),
// with the run as the table keeps it; nothing when it was not recorded.
using RunReplaySource = std::optional<std::string> (*)(const ScoreRun& run);
void keepRunReplaysFrom(RunReplaySource source);
// Whether the game that ends is a recorded one played again, which keeps
// nothing: asked once per game that ends. Without it every game is the
// player's own.
using ReplayedGameTest = bool (*)();
void tellReplayedGamesBy(ReplayedGameTest test);
// Keeps `scores` as the current game's and hands the HUD their lines:
// "Bisheriger Rekord: ..." and "Neuer Rekord!!" below the score lines.
void showEndScreenScores(const EndScreenScores& scores);
// A new game has nothing to say about the table until it ends.
void forgetFinishedGame();
// As at program start: no trouble with the table told yet. A player meets
// that state once, when the game starts; a test, at each of its starts.
void forgetScoreReports();

// Listens to the end of every game, and forgets it at every new one.
void installScoreKeeping();
