#pragma once

// The options screen (O and the pad's RB) and the title's line that names it.
// Plugged in after the replays, so that its pause comes after theirs has
// looked at the frame's controls (options/options_screen.h).
void installOptions();
