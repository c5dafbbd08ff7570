#pragma once
// A recorded run and its text form. Pure: no files, no clock, so any bytes
// can be handed to parseReplay and come back as a replay or a refusal.
//
// A run is played again from what it cannot do without: the course it ran
// on, the state it started in, every answer the game got from the clock,
// and the answers of the run's own controls, kept as changes (the n-th read
// of a control answered this, and so on until the next change).

#include "app/input.h"
#include "app/player_control.h"
#include "level/course_builder.h"
#include "replays/build_stamp.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Version 2 names the stamp of the game that recorded it (replays/build_stamp.h)
// and tells the pads of a run apart; a replay of version 1 is still read.
inline constexpr int replayFileVersion = 2;
// An hour of play at 60 frames a second; a longer run is not recorded.
inline constexpr int maxReplayFrames = 216000;
inline constexpr int maxReplayChanges = 100000;
// Well above what the limits above allow, so a file larger than this is not ours.
inline constexpr std::size_t maxReplayBytes = 16 * 1024 * 1024;

// How the run ended, and so what its replay must end with.
struct ReplaySummary {
    int score = 0;
    int basketballs = 0;
    int livesLeft = 0;
    bool won = false;
    std::string when;  // local date and time, "YYYY-MM-DD HH:MM:SS", as the score table has it
    int frames = 0;    // from the first running frame to the one the game ended in
};

// What the game held, beyond a new game's start, in its first running frame.
struct ReplayStart {
    double frameTime = 0.0;
    double lastCrashTime = 0.0;
    double lastCollectTime = 0.0;
    bool paused = false;
    bool collisions = true;
    // As last read before the start. A replay keeps no pad's name, and its
    // `connection` numbers the pads of the run: 0 for none, 1 for the first,
    // one more for each pad that takes over from another.
    PadState pad;
    // The player's own steering, which the kept settings may have changed:
    // the same mouse motion and stick turn the cat as far only with these.
    float mouseSteeringPerPixel = defaultMouseSteeringPerPixel;
    float padDeadZone = defaultPadDeadZone;
};

// From the `read`-th read of a key (or a mouse button) on, it answers `pressed`.
struct KeyChange {
    bool mouseButton = false;
    int code = 0;  // GLFW key or mouse button
    std::uint32_t read = 0;
    bool pressed = false;
};

struct CursorChange {
    std::uint32_t read = 0;
    double x = 0.0;
    double y = 0.0;
};

struct PadChange {
    std::uint32_t read = 0;
    PadState pad;  // numbered as the start's pad is
};

struct Replay {
    ReplaySummary summary;
    CourseDraws course{};
    ReplayStart start;
    std::vector<double> times;  // every read of the clock, in order
    std::vector<KeyChange> keys;
    std::vector<CursorChange> cursor;
    std::vector<PadChange> pads;
    std::vector<int> windowPauses;  // frames (the first is 1) before which the window paused the game
};

enum class ReplayStatus { Ok, Damaged, OtherVersion };

struct ParsedReplay {
    ReplayStatus status = ReplayStatus::Damaged;
    std::string reason;  // why it is refused, in words for a message line
    Replay replay;       // only filled when status is Ok
};

// Reads the text of a replay file. Anything that is not exactly what
// formatReplay writes (or wrote in version 1) is refused as a whole, and so
// is a replay of another file version or of a game of another stamp.
ParsedReplay parseReplay(std::string_view text);
// The summary alone, from the first lines of a file: enough to list a replay.
ParsedReplay parseReplaySummary(std::string_view text);
std::string formatReplay(const Replay& replay);
