#pragma once
// The state of the running game: plain program-wide values that the loop, the
// rules, the renderer and the screens read and write directly.

extern double frameTime;         // glfwGetTime stamp of the current frame: the "now" of every rule
extern float deltaTime;          // seconds since the previous frame's stamp
extern bool gameStarted;         // SPACE was pressed
// P, a lost focus, a lost pad, a held replay; survives a restart. Written by
// app/pause.cpp alone, which keeps why it holds.
extern const bool& gamePaused;
extern bool gameEnded;           // game over or course completed
extern bool gameWon;             // course completed
extern int lives;                // the game is over when this drops below 0
extern int crashFrames;          // hits counted since the last life was lost
extern int basketballsCollected;
extern int totalBasketballs;     // set by every course build
extern double lastCrashTime;     // survives a restart
extern double lastCollectTime;   // survives a restart
extern bool collisionDetection;  // C; crashes cost lives only while on
