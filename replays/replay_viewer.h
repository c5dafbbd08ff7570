#pragma once
// A replay plays a recorded run through the real game: the course it ran
// on, its frames' clock and the input it read. The player watches: P holds
// the replay itself and lets it go on, R leaves it for the title screen, and
// every key that is not the run's (ESC, M, F1 to F12) works as in a game.
//
// The run's own P presses are part of it and pause it where they did; the
// player's P holds the replay over them, and going on returns to the run's
// own pause state. While it is held the game's clock runs on, for the sound
// and the notices; going on sets it back to the frame the replay was held
// at, so every recorded time step stays as it was.

#include "replays/player_pad.h"
#include "replays/replay_file.h"

#include <filesystem>

struct GameEnd;

enum class ReplayPhase {
    None,      // no replay: the game is played
    LeadIn,    // the run's course is built; one title frame before it starts, as in the run
    Playing,   // the recorded frames
    Held,      // held by the player (P, or the window losing the focus)
    Finished,  // every recorded frame played: the end screen stands until R
};

struct ReplayProgress {
    ReplayPhase phase = ReplayPhase::None;
    int frame = 0;           // of the recording, from 1
    int frames = 0;          // recorded
    bool ended = false;      // the replayed game has ended
    bool endedAsRecorded = false;  // with the recorded score, lives, basketballs and frame
};

// Plays the replay in `file`. One that cannot be read, is damaged or comes
// from another version is refused with one line on standard error and a
// notice; the file stays as it is and the game goes on as before.
bool playReplayFile(const std::filesystem::path& file);
// Plays a replay already read.
void playReplay(const Replay& replay);
// R: back to the title screen with a new game, as if no replay had played.
void leaveReplay();
// Back to the game's own input and clock, without a new game (the program ends).
void stopReplay();

ReplayProgress replayProgress();
bool replayOn();

// Where the replay meets the frame (replays/replays_addition.cpp).
void replayFrameBegins();
// A new game that the replay did not ask for ends it.
void replayGameSetUp();
// The player's P and R, and the pad's Start and B; A or Start leave the end screen.
void replayPlayerControls(const PadPresses& pad);
// Checks that the replayed game ended as the recorded one did.
void replayGameEnded(const GameEnd& end);
