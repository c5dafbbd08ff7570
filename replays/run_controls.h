#pragma once
// Which reads belong to a run. A replay answers them from its recording;
// everything else stays the player's, in a replay too.

// SPACE, P and C: they start, steer, pause and switch the collisions of the
// run, as do the mouse buttons, the cursor, the pad and the clock. R acts
// only once a run is over, and every other key (ESC, M, the function keys,
// the table's keys) is the player's own.
bool isRunKey(int key);

// The player's own key, once per press when let go, read past any replay or
// recording: the keys that watch a replay rather than play a run.
bool playerKeyReleased(int key);
