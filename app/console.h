#pragma once
// Linux has no console "PAUSE": wait for Enter only when a person can press it.
// With standard input redirected (a script, CI) there is nobody to wait for.

void consolePause();
