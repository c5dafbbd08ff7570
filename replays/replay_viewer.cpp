#include "replays/replay_viewer.h"

#include "app/game_end.h"
#include "app/game_setup.h"
#include "app/game_state.h"
#include "app/input.h"
#include "app/pause.h"
#include "app/steering.h"
#include "level/course_builder.h"
#include "render/hud_lines.h"
#include "replays/input_playback.h"
#include "replays/run_controls.h"
#include "replays/run_recording.h"
#include "storage/whole_file.h"

#include <GLFW/glfw3.h>

#include <iostream>
#include <memory>

namespace {

constexpr const char* hudOwner = "replays";
constexpr double refusalNoticeSeconds = 4.0;

// What the game held before the replay, given back when it is left.
struct Before {
    PauseState pause;
    double lastCrashTime = 0.0;
    double lastCollectTime = 0.0;
};

struct Viewing {
    Replay replay;
    std::unique_ptr<InputPlayback> playback;
    ReplayPhase phase = ReplayPhase::None;
    ReplayPhase resumeTo = ReplayPhase::Playing;  // after a hold
    double heldAt = 0.0;                          // the frame time the run goes on from
    int frame = 0;
    std::size_t nextWindowPause = 0;
    // The pauses of running games from outside the run (the window, a screen
    // over the game), the run's and the watcher's.
    unsigned outsidePausesSeen = 0;
    bool holdAsked = false;
    bool ended = false;
    bool endedAsRecorded = false;
    bool startingUp = false;  // the replay's own setup is under way
    bool leadInDrawn = false;
    Before before;
};

Viewing viewing;

void showLabel()
{
    const char* keys = "P - HOLD, R - BACK TO THE TITLE";
    if (viewing.phase == ReplayPhase::Held) {
        keys = "HELD: P - GO ON, R - BACK TO THE TITLE";
    } else if (viewing.phase == ReplayPhase::Finished) {
        keys = "R - BACK TO THE TITLE";
    }
    const glm::vec2 topRight{1.0f, 1.0f};
    const glm::vec3 orange{1.0f, 0.6f, 0.0f};
    setEveryScreenLines(hudOwner, {{"REPLAY", {-420, -45}, 0.6f, orange, topRight},
                                   {keys, {-420, -75}, 0.35f, glm::vec3(1.0f), topRight}});
}

void setPhase(ReplayPhase phase)
{
    viewing.phase = phase;
    viewing.playback->setCounting(phase == ReplayPhase::Playing);
    showLabel();
}

// The run starts as it did: started, with its own pause, collisions,
// steering and notices' clock. The lead-in frame has already set the frame time.
void startTheRun()
{
    const ReplayStart& start = viewing.replay.start;
    gameStarted = true;
    collisionDetection = start.collisions;
    lastCrashTime = start.lastCrashTime;
    lastCollectTime = start.lastCollectTime;
    steerRunWith({start.mouseSteeringPerPixel, start.padDeadZone});
    setPause(runPause(start.paused));
    viewing.outsidePausesSeen = timesPausedFromOutside();
    viewing.frame = 1;
    setPhase(ReplayPhase::Playing);
}

void finish()
{
    if (!viewing.ended) {
        std::cerr << "Replay: the run did not end in its " << viewing.replay.summary.frames
                  << " recorded frames; this game plays it otherwise than the one that recorded it" << std::endl;
    }
    viewing.playback->holdClock(frameTime, true);
    setPhase(ReplayPhase::Finished);
}

// The run's own pause stays beneath the hold, as it was.
void hold()
{
    viewing.resumeTo = viewing.phase;
    viewing.heldAt = frameTime;
    pauseFor(PauseReason::ReplayHold);
    viewing.playback->holdClock(frameTime, true);
    setPhase(ReplayPhase::Held);
}

// The run goes on from the frame it was held at, in its own pause state.
void goOn()
{
    liftPause(PauseReason::ReplayHold);
    if (viewing.resumeTo == ReplayPhase::Playing) {
        frameTime = viewing.heldAt;
        // A notice shown while held would stay as long again on the run's clock.
        clearNotice();
    }
    setPhase(viewing.resumeTo);
}

// The watcher's window or a screen over the replay paused the run since the
// last frame. Only a running run pauses, so that reason is the watcher's
// alone: the replay is held instead, as a game would be paused.
bool watcherPausedTheRun()
{
    if (timesPausedFromOutside() == viewing.outsidePausesSeen) {
        return false;
    }
    viewing.outsidePausesSeen = timesPausedFromOutside();
    return true;
}

void nextRecordedFrame()
{
    if (watcherPausedTheRun()) {
        hold();
        liftPause(PauseReason::Window);
        liftPause(PauseReason::Screen);
        return;
    }
    ++viewing.frame;
    if (viewing.frame > viewing.replay.summary.frames) {
        finish();
        return;
    }
    const std::vector<int>& pauses = viewing.replay.windowPauses;
    if (viewing.nextWindowPause < pauses.size() && pauses[viewing.nextWindowPause] == viewing.frame) {
        ++viewing.nextWindowPause;
        pauseRunningGame(PauseReason::Window);
        viewing.outsidePausesSeen = timesPausedFromOutside();
    }
}

// The player's stale presses of the run's keys, made while the replay
// played, must not act on the game that follows.
void spendPlayersRunKeys()
{
    for (const int key : {GLFW_KEY_SPACE, GLFW_KEY_P, GLFW_KEY_C}) {
        installedInput().getKey(key);
    }
    installedInput().getMouseButton(GLFW_MOUSE_BUTTON_LEFT);
}

const char* refusalNotice(const ParsedReplay& parsed)
{
    return parsed.status == ReplayStatus::OtherVersion ? "Replay refused: another version" : "Replay refused: damaged";
}

}  // namespace

bool playReplayFile(const std::filesystem::path& file)
{
    const FileContents contents = readBounded(file, maxReplayBytes);
    if (contents.state != FileState::Read) {
        std::cerr << "Replay: cannot read " << file.string() << ": "
                  << (contents.failure.empty() ? "missing" : contents.failure) << std::endl;
        showNotice("Replay refused: cannot be read", refusalNoticeSeconds);
        return false;
    }
    const ParsedReplay parsed = parseReplay(contents.text);
    if (parsed.status != ReplayStatus::Ok) {
        std::cerr << "Replay: " << file.string() << " is refused: " << parsed.reason << "; the file stays as it is"
                  << std::endl;
        showNotice(refusalNotice(parsed), refusalNoticeSeconds);
        return false;
    }
    playReplay(parsed.replay);
    return true;
}

void playReplay(const Replay& replay)
{
    if (replayOn()) {
        stopReplay();
    }
    viewing = Viewing{};
    viewing.before = {currentPause(), lastCrashTime, lastCollectTime};
    viewing.replay = replay;
    recordNothing();
    viewing.playback = std::make_unique<InputPlayback>(viewing.replay);
    setInputWrapper(viewing.playback.get());
    setPhase(ReplayPhase::LeadIn);
    buildNextCourseFrom(replay.course);
    viewing.startingUp = true;
    setupGame();
    viewing.startingUp = false;
    // The clock jumps to the run's: a notice shown on the game's clock would
    // stand for as long as the two are apart.
    clearNotice();
}

void stopReplay()
{
    if (!replayOn()) {
        return;
    }
    setInputWrapper(&runRecorder());
    spendPlayersRunKeys();
    frameTime = installedInput().getTime();
    lastCrashTime = viewing.before.lastCrashTime;
    lastCollectTime = viewing.before.lastCollectTime;
    steerRunAsThePlayer();
    setPause(viewing.before.pause);
    viewing.phase = ReplayPhase::None;
    viewing.playback.reset();
    setEveryScreenLines(hudOwner, {});
    clearNotice();
}

void leaveReplay()
{
    stopReplay();
    setupGame();
}

ReplayProgress replayProgress()
{
    ReplayProgress progress;
    progress.phase = viewing.phase;
    progress.frame = viewing.frame;
    progress.frames = viewing.replay.summary.frames;
    progress.ended = viewing.ended;
    progress.endedAsRecorded = viewing.endedAsRecorded;
    return progress;
}

bool replayOn() { return viewing.phase != ReplayPhase::None; }

void replayFrameBegins()
{
    const bool holdAsked = viewing.holdAsked;
    viewing.holdAsked = false;
    switch (viewing.phase) {
    case ReplayPhase::None:
        return;
    case ReplayPhase::LeadIn:
        // The lead-in frame stands for the run's last title frame: it draws
        // the course, whose models the first running frame looks at.
        if (viewing.leadInDrawn) {
            startTheRun();
        }
        viewing.leadInDrawn = true;
        return;
    case ReplayPhase::Held:
        if (holdAsked) {
            goOn();
            if (viewing.phase == ReplayPhase::Playing) {
                nextRecordedFrame();
            }
        }
        return;
    case ReplayPhase::Playing:
    case ReplayPhase::Finished:
        if (holdAsked) {
            hold();
        } else if (viewing.phase == ReplayPhase::Playing) {
            nextRecordedFrame();
        }
        return;
    }
}

void replayGameSetUp()
{
    if (replayOn() && !viewing.startingUp) {
        stopReplay();
    }
}

void replayPlayerControls(const PadPresses& pad)
{
    if (!replayOn()) {
        return;
    }
    const bool onEndScreen = viewing.phase == ReplayPhase::Finished || viewing.resumeTo == ReplayPhase::Finished;
    const bool leave = playerKeyReleased(GLFW_KEY_R) || pad.east || ((pad.south || pad.start) && onEndScreen);
    if (leave) {
        leaveReplay();
        return;
    }
    const bool holdKey = playerKeyReleased(GLFW_KEY_P) || pad.start;
    if (holdKey && viewing.phase != ReplayPhase::LeadIn) {
        viewing.holdAsked = true;
    }
}

void replayGameEnded(const GameEnd& end)
{
    if (!replayOn()) {
        return;
    }
    const ReplaySummary& recorded = viewing.replay.summary;
    viewing.ended = true;
    viewing.endedAsRecorded = end.won == recorded.won && end.basketballs == recorded.basketballs &&
                              end.livesLeft == recorded.livesLeft && viewing.frame == recorded.frames;
    if (!viewing.endedAsRecorded) {
        std::cerr << "Replay: the run ended otherwise than recorded: " << end.basketballs << " basketballs and "
                  << end.livesLeft << " lives left in frame " << viewing.frame << ", recorded "
                  << recorded.basketballs << " and " << recorded.livesLeft << " in frame " << recorded.frames
                  << std::endl;
    }
}
