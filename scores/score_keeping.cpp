/*
 * Turns the end of a game into a ScoreRun and posts its entry as a job to the writer of the
 * player's files. The job makes the replay's text, enters the run through the program's one
 * ScoreStore and hands back a second step that fills the end screen. The number in gameOnScreen,
 * raised at every set-up, ties that step to the game it belongs to.
 */
#include "scores/score_keeping.h"

#include "app/game_end.h"
#include "app/game_rules.h"
#include "app/hooks.h"
#include "render/hud_lines.h"
#include "scores/score_store.h"
#include "storage/file_writer.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <utility>
#include <vector>

EndScreenScores endScreenScores;

namespace {

constexpr const char* hudOwner = "scores";

RunReplaySource replaySource = nullptr;
ReplayedGameTest isReplayedGame = nullptr;
// Counts the games set up: an entry done after its game has gone shows nothing.
int gameOnScreen = 0;

// One for the whole program, so that a table that cannot be kept is reported
// at the first game only. Only the writer's jobs use it, whose lines it writes.
std::optional<ScoreStore>& storeOfTheProgram()
{
    static std::optional<ScoreStore> store;
    return store;
}

ScoreStore& writersScoreStore(std::ostream& lines)
{
    // The store holds on to the stream of the call that made it, so that stream must last until
    // forgetScoreReports drops the store; the `lines` of later calls go unused.
    std::optional<ScoreStore>& store = storeOfTheProgram();
    if (!store) {
        store.emplace(lines);
    }
    return *store;
}

// Only a table that was kept may speak of records.
EndScreenScores scoresOf(const EnteredRun& entered)
{
    EndScreenScores scores;
    if (entered.saved) {
        scores.hasBestBefore = entered.bestBefore.has_value();
        scores.bestBefore = entered.bestBefore.value_or(0);
        scores.newBest = entered.newBest;
    }
    return scores;
}

std::vector<HudLine> linesFor(const EndScreenScores& scores)
{
    std::vector<HudLine> lines;
    if (scores.hasBestBefore) {
        // The longest line has 19 characters, a number of up to 11 and 7 more, 37 in all, so 64
        // leave room.
        char line[64];
        std::snprintf(line, sizeof line, "Bisheriger Rekord: %i Punkte", scores.bestBefore);
        lines.push_back({line, {-180, -160}, 0.4f, glm::vec3(1.0f, 1.0f, 1.0f)});
    }
    if (scores.newBest) {
        lines.push_back({"Neuer Rekord!!", {-180, -185}, 0.5f, glm::vec3(1.0f, 0.6f, 0.0f)});
    }
    return lines;
}

}  // namespace

void enterFinishedGame(const GameEnd& end)
{
    if (isReplayedGame != nullptr && isReplayedGame()) {
        return;
    }
    ScoreRun run;
    run.livesLeft = end.livesLeft;
    run.basketballs = end.basketballs;
    run.score = runScore(run.basketballs, run.livesLeft);
    run.won = end.won;
    run.when = localDateTimeNow();

    ReplayText replay = replaySource ? replaySource(run) : ReplayText();
    // Copied now, to be compared once the entry is done: if game 3 ends and a set-up raises the
    // counter to 4 first, 3 no longer matches and nothing is shown.
    const int game = gameOnScreen;
    const auto enter = [file = scoreFileFromEnvironment(), run, replay = std::move(replay),
                        game](std::ostream& lines, const LockWait& wait) {
        const std::optional<std::string> text = replay ? replay(lines) : std::nullopt;
        const EnteredRun entered = writersScoreStore(lines).enter(file, run, text ? &*text : nullptr, wait);
        // The flag is false only when the wait for the lock was given up; a table that could not
        // be kept still counts as done.
        return FileWriter::Done{!entered.gaveUp, [entered, game] {
                                    if (game == gameOnScreen) {
                                        showEndScreenScores(scoresOf(entered));
                                    }
                                }};
    };
    playerFileWriter().post("the last game's score", enter);
}

void showEndScreenScores(const EndScreenScores& scores)
{
    endScreenScores = scores;
    setEndScreenLines(hudOwner, linesFor(scores));
}

void keepRunReplaysFrom(RunReplaySource source) { replaySource = source; }

void tellReplayedGamesBy(ReplayedGameTest test) { isReplayedGame = test; }

void forgetFinishedGame()
{
    ++gameOnScreen;
    showEndScreenScores(EndScreenScores{});
}

void forgetScoreReports()
{
    // The writer's jobs use the store, so they must have finished before it is destroyed.
    playerFileWriter().drain();
    storeOfTheProgram().reset();
}

void installScoreKeeping()
{
    listenToGameEnd(enterFinishedGame);
    addHook(GamePoint::GameSetUp, forgetFinishedGame);
}
