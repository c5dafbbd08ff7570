#pragma once
// What the game lets sound, and when. The rules and the player control ask
// for effects at the places that count them; what reaches the speakers goes
// through the seam in app/sound_output.h, behind which the sound support
// (sound/) plays them.

#include "app/sound_output.h"

extern bool soundOn;  // M; outlives every restart, like the display options

// An effect, unless the sound is off or the game paused: then nothing sounds.
void playSound(Sound effect);
// Tells the output whether anything may be heard: sound on and the game not paused.
void applySoundSwitches();
// The M key.
void toggleSound();
