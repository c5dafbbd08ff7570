#pragma once
// The pause, as P, Start, a lost pad and a window that loses the player's
// attention all reach it.

// P: the pause switches at any time, also on the title and end screens.
void togglePause();
// A game that runs (started, not ended, not paused) pauses; any other stays
// as it is. For events the player did not choose: the game must not run on
// while nobody watches, and nothing else may change.
void pauseRunningGame();
