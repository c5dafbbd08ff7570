#pragma once
// The game as it ships: the core (app/, render/, scene/, level/) with every
// addition plugged into its hooks, key table and end-of-game listeners. The
// game, the tests and the benchmark all start from here, so they play the
// same game.

// Once per process, before the window opens; later calls do nothing.
void installAdditions();
