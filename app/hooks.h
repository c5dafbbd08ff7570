#pragma once
// Where the additions (sound, scores, desktop, pad, ...) join the game.
//
// The core calls these points at fixed places of the program and the frame
// and knows nothing of who listens. An addition registers its functions once,
// at program start (game/additions.h), before the window opens; at each point
// they run in the order they were registered.

enum class GamePoint {
    ProgramStart,  // before the command line is read: the window asked for (app/window_request.h) may change here
    WindowOpened,  // the window and its GL context exist; before the first game is set up
    GameSetUp,     // a new game is built and reset (program start and every R)
    FrameBegins,   // a frame begins, before its clock is read
    Controls,      // after the control keys of a frame, before the swap
    Closing,       // the main loop has ended and the game is freed; the window still exists (keep last)
};

using GameHook = void (*)();

void addHook(GamePoint point, GameHook hook);
void runHooks(GamePoint point);
// As at program start: no hook at any point (for a test that plugs the additions in again).
void removeAllHooks();
