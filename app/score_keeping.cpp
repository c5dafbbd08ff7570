#include "app/score_keeping.h"

#include "app/game_state.h"
#include "app/score_store.h"

#include <algorithm>
#include <iostream>

EndScreenScores endScreenScores;

namespace {

constexpr int basketballPoints = 50;
constexpr int lifePoints = 100;

// One for the whole program, so that a table that cannot be kept is reported
// at the first game only.
ScoreStore& gameScoreStore()
{
    static ScoreStore store(std::cerr);
    return store;
}

}  // namespace

int runScore(int basketballs, int livesLeft) { return basketballs * basketballPoints + livesLeft * lifePoints; }

void enterFinishedGame(bool won)
{
    ScoreRun run;
    // The fourth life lost leaves -1 for a frame; the end screen counts none.
    run.livesLeft = std::max(lives, 0);
    run.basketballs = basketballsCollected;
    run.score = runScore(run.basketballs, run.livesLeft);
    run.won = won;
    run.when = localDateTimeNow();

    const EnteredRun entered = gameScoreStore().enter(scoreFileFromEnvironment(), run);
    endScreenScores = EndScreenScores{};
    // Only a table that was kept may speak of records.
    if (entered.saved) {
        endScreenScores.hasBestBefore = entered.bestBefore.has_value();
        endScreenScores.bestBefore = entered.bestBefore.value_or(0);
        endScreenScores.newBest = entered.newBest;
    }
}

void forgetFinishedGame() { endScreenScores = EndScreenScores{}; }
