#pragma once

// True once per key press, in the first frame after the key was let go. Relies
// on sticky keys: a first query reports a press since the last query, a second
// one right after it reports whether the key is still down.
bool keyReleased(int key);

// R (after the end), ESC (while held), SPACE (before the start), P, C and M;
// then F11 or Alt+Enter (full screen) and F12 (screenshot).
void handleControlKeys();
