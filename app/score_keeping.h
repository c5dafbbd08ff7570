#pragma once
// The game's side of the score table: a finished game is entered once, and
// the end screen learns what the table said.

// 50 points per basketball and 100 per life left.
int runScore(int basketballs, int livesLeft);

// What the end screen of the current game shows about the kept table.
struct EndScreenScores {
    bool hasBestBefore = false;  // an earlier run was kept
    int bestBefore = 0;          // the best earlier score
    bool newBest = false;        // this game now leads the table
};
extern EndScreenScores endScreenScores;

// Once, in the frame in which the game ends: enters the run into the table on
// disk and fills endScreenScores. A table that cannot be kept costs one line
// on standard error and leaves the end screen with this game's score alone.
void enterFinishedGame(bool won);
// A new game has nothing to say about the table until it ends.
void forgetFinishedGame();
