#pragma once

#include "app/input.h"
#include "app/steering.h"

// Steering from the mouse's horizontal motion and the pad, running and
// jumping velocity, camera follow. Runs once per running frame, after the contact evaluation.
void updatePlayer();

// While jump is held the player runs this much faster than its forward speed.
inline constexpr float jumpForwardFactor = 1.5f;

// Steering change per second at full deflection: from straight ahead to the
// limit in 0.4 s, about as fast as a brisk sweep of the mouse.
inline constexpr float padSteeringRate = 3.0f;

// -1 full left to +1 full right. The d-pad steers at full deflection; the
// stick grows from zero at the edge of the run's dead zone.
float padSteering(const PadState& pad);
