#pragma once
// The game's sounds through the first audio device: opened once the window
// is open, closed when the game ends, M to switch them off and on, and - and
// + for the volume.

// Without a device the game stays silent and goes on; it never waits for one.
void openSound();
// Fades out and closes the device, which also completes a recording's file.
void closeSound();

void installSound();
