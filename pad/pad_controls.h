#pragma once
// What the gamepad does in the game. The stick and the d-pad steer and A
// climbs inside the player control (app/player_control.h); A, Start and Back
// act here, once per press, like the keys they stand in for.

// Once per frame, with the control keys: A starts at the title and retries
// after the end, Start pauses (or retries after the end), Back shows the help.
// A pad lost from a running game pauses it; a pad found is named once on
// standard error. When the input comes from elsewhere (a replay begins or
// ends), that source's pad takes over silently.
void handlePad();

// As at program start: no pad seen, no button down.
void forgetPad();

// Reads pads through GLFW and lets their buttons act with the control keys.
void installPad();
