#pragma once
// The options screen: every setting a player may change in the game, each
// with its value, over the scene on a darkened band, and below them the keys
// that the help block does not name. O opens it on every screen; in a game
// that runs, the game pauses first, as P would pause it. The pad's RB opens it
// too. UP/DOWN (the d-pad) choose a row, LEFT/RIGHT change its value, ENTER
// (A) turns an on/off row over; ESC, O, B or RB close it, and the game stands
// where it stood. While it is open it has the player's input to itself
// (app/input.h): ESC closes it and does not quit, and nothing under it acts.

#include "render/hud_lines.h"
#include "settings/settings_text.h"

#include <cstddef>

// The band and lines for `values` with row `chosen` marked, from the middle of the window.
CoverScreen optionsScreenFor(const KeptSettings& values, std::size_t chosen);

// O: the screen opens once the frame's controls are done.
void askForOptions();
// Once a frame, after every other addition's controls: a running game paused
// here pauses as a lost focus does, between two frames, so that a recorded
// run keeps the pause and a replay is held by it.
void optionsControls();

bool optionsScreenOpen();
// As at program start: closed, the first row chosen.
void forgetOptionsScreen();
