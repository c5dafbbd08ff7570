#pragma once
// The game on the desktop: its icon on the window, full screen (F11 and
// Alt+Enter), the pause when the window loses the player's attention, and
// screenshots (F12).

void installDesktop();
