#pragma once
// The settings in the game: read before the command line and the window,
// handed to the program-wide values they stand for, and written back when
// the player changes one of them. Values that the command line gave for its
// run are not written back unless the player changes them in the game.

#include "settings/settings_text.h"

// Sets the game's values from the settings: M's switch and the volume, the
// window a start asks for, the player's own steering (the mouse's speed and
// the stick's dead zone), the render scale and the frame-rate cap.
void applySettings(const KeptSettings& settings);
// What the game holds now, in the settings' terms, each in its range. The
// window's size is its size when it was last a window, not full screen.
KeptSettings settingsInGame();

// ProgramStart: reads the file and applies it; from here on changes are kept.
void loadKeptSettings();
// WindowOpened: what this run started with, which is not written unless it changes.
void noteRunStart();
// Once a frame: writes what changed, once it has stood still for a few frames
// (a window dragged to a new size changes it in every frame).
void keepChangedSettings();
// Writes what changed and was not yet written, now: a change the player
// makes on a screen that shows it is on disk before the next frame shows it.
void keepSettingsNow();
// Closing: writes what changed and was not yet written.
void keepSettingsAtClose();
// As before any of the above: nothing read, nothing kept.
void forgetKeptSettings();

inline constexpr int settingsSettleFrames = 10;

void installSettings();
