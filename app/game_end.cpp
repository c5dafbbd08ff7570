/*
 * Holds at most one announced end until tellGameEnd passes it to the listeners in the order they
 * registered. Another announcement before that replaces it.
 */
#include "app/game_end.h"

#include "app/game_state.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

std::vector<GameEndListener>& listeners()
{
    static std::vector<GameEndListener> all;
    return all;
}

std::optional<GameEnd> untold;

}  // namespace

void listenToGameEnd(GameEndListener listener) { listeners().push_back(listener); }

void stopAllGameEndListeners() { listeners().clear(); }

void announceGameEnd(bool won)
{
    GameEnd end;
    end.won = won;
    end.basketballs = basketballsCollected;
    end.livesLeft = std::max(lives, 0);
    untold = end;
}

void tellGameEnd()
{
    if (!untold) {
        return;
    }
    const GameEnd end = *untold;
    // Emptied before the calls, so an end announced by a listener waits for the next tellGameEnd.
    untold.reset();
    for (const GameEndListener listener : listeners()) {
        listener(end);
    }
}

void forgetGameEnd() { untold.reset(); }
