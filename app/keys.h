#pragma once

// True once per key press, in the first frame after the key was let go. Relies
// on sticky keys: a first query reports a press since the last query, a second
// one right after it reports whether the key is still down.
bool keyReleased(int key);

// R (after the end), ESC (while held), SPACE (before the start), P and C;
// then the keys the additions bound (app/key_table.h).
void handleControlKeys();
