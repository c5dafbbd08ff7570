#pragma once
// The end of a game, as the rules see it. The rules run inside the frame
// renderer, so they only say that the game ended and how; whoever keeps
// something of it (the best scores) hears of it once the frame is drawn,
// outside the draw.

struct GameEnd {
    bool won = false;
    int basketballs = 0;
    int livesLeft = 0;  // never below 0: the fourth life lost counts as none left
};

using GameEndListener = void (*)(const GameEnd& end);

// Registered once, at program start.
void listenToGameEnd(GameEndListener listener);
// As at program start: nobody listens (for a test that plugs the additions in again).
void stopAllGameEndListeners();

// The rules, once, in the frame in which the game ends.
void announceGameEnd(bool won);
// The main loop, after the frame is drawn: tells the listeners of an end
// announced in it, once.
void tellGameEnd();
// A new game forgets an end that was never told.
void forgetGameEnd();
