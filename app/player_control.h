#pragma once

// Steering from the mouse's horizontal motion and the pad, running and
// jumping velocity, camera follow. Runs once per running frame, after the contact evaluation.
void updatePlayer();

// While jump is held the player runs this much faster than its forward speed.
inline constexpr float jumpForwardFactor = 1.5f;
