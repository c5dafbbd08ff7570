#pragma once
// What the gamepad does in the game. The stick and the d-pad steer and A
// climbs inside the player control; A, Start and Back act here, once per
// press, like the keys they stand in for.

#include "app/pad_state.h"

// A resting stick seldom reads exactly zero; below this it does not steer.
inline constexpr float padDeadZone = 0.2f;
// Steering change per second at full deflection: from straight ahead to the
// limit in 0.4 s, about as fast as a brisk sweep of the mouse.
inline constexpr float padSteeringRate = 3.0f;

// -1 full left to +1 full right. The d-pad steers at full deflection; the
// stick grows from zero at the edge of the dead zone.
float padSteering(const PadState& pad);

// Once per frame, with the control keys: A starts at the title and retries
// after the end, Start pauses (or retries after the end), Back shows the help.
// A pad lost from a running game pauses it; a pad found is named once on
// standard error.
void handlePad();

// As at program start: no pad seen, no button down.
void forgetPad();
