#pragma once
// GLFW's view of a gamepad turned into the game's: GLFW maps every known pad
// to one standard layout, so the game needs to know only that layout's indices.

#include "app/input.h"

struct GLFWgamepadstate;

// The controls of one connected pad, from GLFW's button and axis arrays. The
// name is left for the caller, who knows which joystick it came from.
PadState padStateFrom(const GLFWgamepadstate& state);

// The first joystick that GLFW knows as a gamepad, or "no pad", into `pad`.
// A pad plugged in is found after the next event poll, without a restart.
void readFirstPad(PadState& pad);
