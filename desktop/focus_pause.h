#pragma once
// A window that loses the player's attention pauses a running game, as P
// would. Coming back does not resume it; the player does, with P.

struct GLFWwindow;

// Window callbacks: the input focus lost, or the window iconified.
void onWindowFocus(GLFWwindow* focusedWindow, int focused);
void onWindowIconify(GLFWwindow* iconifiedWindow, int iconified);

// Puts both on the game's window.
void listenToWindowAttention();
