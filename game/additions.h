#pragma once
// The game as it ships: the core (app/, render/, scene/, level/) with every
// addition plugged into its hooks, key table and end-of-game listeners. The
// game, the tests and the benchmark all start from here, so they play the
// same game.

#include <vector>

enum class Addition { Sound, Desktop, Pad, RenderScale, ScoreKeeping, Settings, Replays };

// Once per process, before the window opens; later calls do nothing.
void installAdditions();

// Every addition once, in `order`, in place of whatever was plugged in
// before. No addition may depend on the order in which it is plugged in: a
// test plugs them in otherwise and plays the same runs to the same ends.
void reinstallAdditions(const std::vector<Addition>& order);
// The order installAdditions uses.
const std::vector<Addition>& shippedAdditionOrder();
