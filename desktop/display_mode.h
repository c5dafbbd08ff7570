#pragma once
// Window or full screen, switched while the game runs. The window stays the
// same window with the same GL context, so the game, its options and every
// GL object carry over; the size change reaches the picture through the
// window's size callbacks, as a resize by hand does.

// F11 and Alt+Enter. Full screen takes the monitor the window is on, in the
// mode that monitor already shows; back in a window, the window gets its last
// windowed size and position again.
void toggleFullScreen();

// The windowed size and place of a game that was opened in full screen: the
// size the command line asked for, centred on the monitor.
void rememberWindowedSize(int width, int height);
