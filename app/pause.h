#pragma once
// The pause, and why it holds. gamePaused (app/game_state.h) is written here
// alone: it is true while any reason holds. The player's P lifts the reasons
// the game waits for the player with; the others are lifted by whoever set
// them, and the game goes on once none is left.

enum class PauseReason {
    // Lifted by P (and the pad's Start), whichever of them paused the game.
    Player,  // P or the pad's Start
    Window,  // the window lost the focus or was iconified
    Pad,     // the pad in use was unplugged
    Screen,  // a screen of the player's own (the options) opened over the game
    // Lifted only by whoever set them.
    ReplayHold,  // the watcher holds a replay
};

// P: the pause switches at any time, also on the title and end screens. A
// game paused for any reason P lifts goes on; any other pauses for the
// player. Beneath a reason P does not lift the game stays paused, and the
// player's own pause waits there for its end.
void togglePause();
// For events the player did not choose: a game that runs (started, not
// ended, not paused) pauses; any other stays as it is. The game must not run
// on while nobody watches, and nothing else may change.
void pauseRunningGame(PauseReason reason);
// For a reason that its owner lifts again: the game stands still in
// whatever state, started or not, until then.
void pauseFor(PauseReason reason);
void liftPause(PauseReason reason);
// How often `reason` has paused a running game since the program started.
unsigned timesPausedFor(PauseReason reason);
// How often the player's world outside the run (the window, a screen over the
// game) has paused a running game: such a pause comes between two frames,
// and a recorded run keeps it where no key of the run tells of it.
unsigned timesPausedFromOutside();

// The pause whole: a replay gives its run the run's own pause and the
// watcher's back after it.
struct PauseState {
    unsigned reasons = 0;  // one bit for each PauseReason
};
PauseState currentPause();
void setPause(PauseState state);
// The pause of a run that was paused, or not, when it started.
PauseState runPause(bool paused);
