#pragma once

// Steering from the mouse's horizontal motion, running and jumping velocity,
// camera follow. Runs once per running frame, after the contact evaluation.
void updatePlayer();
