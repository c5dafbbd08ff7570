#pragma once
// The game's side of the score table: a finished game is entered once, by
// the writer of the player's files (storage/file_writer.h) after the frame in
// which it ended, and the end screen shows what the table said once the entry
// is done.

#include "scores/score_table.h"

#include <functional>
#include <iosfwd>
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

// Hands the run to the writer, which enters it into the table on disk; once
// it is done, the end screen shows what the table said, unless a new game
// has begun meanwhile. A table that cannot be kept costs one line on standard
// error and leaves the end screen with this game's score alone. A replayed
// game keeps nothing.
void enterFinishedGame(const GameEnd& end);

// The text of a run's replay, made on the writer's thread when the run is
// entered: nothing when it is not to be kept, with its line in `errors`.
using ReplayText = std::function<std::optional<std::string>(std::ostream& errors)>;
// Where the replay of a run that ends comes from, to be kept with it while
// it is in the table: asked once per game that ends (replayed ones aside),
// with the run as the table keeps it; empty when it was not recorded.
using RunReplaySource = ReplayText (*)(const ScoreRun& run);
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
// that state once, when the game starts; a test, at each of its starts,
// once the writer has done what it had in hand.
void forgetScoreReports();

// Listens to the end of every game, and forgets it at every new one.
void installScoreKeeping();
