#pragma once
// The game's side of the score table: a finished game is entered once, after
// the frame in which it ended is drawn, and the end screen shows what the
// table said.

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
// end screen with this game's score alone.
void enterFinishedGame(const GameEnd& end);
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
