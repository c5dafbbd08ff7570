#pragma once
// What the game lets sound, and when. The rules and the player control ask
// for effects at the places that count them; what reaches the speakers goes
// through the seam in app/sound_output.h, behind which the sound support
// (sound/) plays them.

#include "app/sound_output.h"

extern bool soundOn;  // M; outlives every restart, like the display options
// The volume in percent, 0 to 100; M leaves it as it is. Outlives every restart too.
inline constexpr int fullVolume = 100;
extern int soundVolume;

// An effect, unless the sound is off or the game paused: then nothing sounds.
void playSound(Sound effect);
// Tells the output whether anything may be heard (sound on and the game not
// paused) and how loud.
void applySoundSwitches();
// Sets soundVolume, clamped to 0..100, and tells the output.
void setSoundVolume(int percent);
// The M key.
void toggleSound();
