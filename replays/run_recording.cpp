#include "replays/run_recording.h"

#include "app/game_state.h"
#include "app/pause.h"
#include "app/steering.h"
#include "app/window_size.h"
#include "level/course_builder.h"

#include <iostream>

namespace {

enum class Stage { Off, WaitingForStart, Recording };

struct RunRecording {
    Stage stage = Stage::Off;
    CourseDraws course{};
    ReplayStart start;
    int frame = 0;
    unsigned outsidePausesSeen = 0;
};

RunRecording recording;

void giveUp(const std::string& why)
{
    runRecorder().abandon();
    recording.stage = Stage::Off;
    std::cerr << "Replays: " << why << "; this run is not recorded" << std::endl;
}

void beginRun()
{
    ReplayStart& start = recording.start;
    start.frameTime = frameTime;
    start.lastCrashTime = lastCrashTime;
    start.lastCollectTime = lastCollectTime;
    start.paused = gamePaused;
    start.collisions = collisionDetection;
    start.mouseSteeringPerPixel = runSteering().mouseSteeringPerPixel;
    start.padDeadZone = runSteering().padDeadZone;
    recording.outsidePausesSeen = timesPausedFromOutside();
    runRecorder().begin();
    recording.stage = Stage::Recording;
    recording.frame = 1;
}

// The window's events (a lost focus) and a screen opened over the game pause
// it between one frame's controls and the next frame; the run's input cannot
// tell, so the run keeps it.
void nextFrame()
{
    ++recording.frame;
    if (timesPausedFromOutside() != recording.outsidePausesSeen) {
        recording.outsidePausesSeen = timesPausedFromOutside();
        runRecorder().keepWindowPause(recording.frame);
    }
    if (recording.frame > maxReplayFrames) {
        giveUp("the run is longer than a replay holds (" + std::to_string(maxReplayFrames) + " frames)");
    } else if (runRecorder().abandoned()) {
        giveUp("the run changed its controls more often than a replay holds");
    } else if (!windowHasArea() && !gamePaused) {
        // Such a frame skips the game's update, which a replay in a window would not.
        giveUp("the game ran on in a window without area");
    }
}

}  // namespace

InputRecorder& runRecorder()
{
    static InputRecorder recorder;
    return recorder;
}

void recordNewGame()
{
    runRecorder().stop();
    recording = RunRecording{};
    recording.stage = Stage::WaitingForStart;
    recording.course = lastCourseDraws();
}

void recordNothing()
{
    runRecorder().stop();
    recording = RunRecording{};
}

void recordFrameBegins()
{
    if (recording.stage == Stage::WaitingForStart && gameStarted && !gameEnded) {
        beginRun();
    } else if (recording.stage == Stage::Recording) {
        nextFrame();
    }
}

ReplayText replayOfEndedRun(const ScoreRun& run)
{
    if (recording.stage != Stage::Recording) {
        return {};
    }
    // The frame in which the game ended may have outgrown the replay.
    if (runRecorder().abandoned()) {
        giveUp("the run changed its controls more often than a replay holds");
        return {};
    }
    runRecorder().stop();
    recording.stage = Stage::Off;
    Replay replay = runRecorder().kept();
    replay.summary.score = run.score;
    replay.summary.basketballs = run.basketballs;
    replay.summary.livesLeft = run.livesLeft;
    replay.summary.won = run.won;
    replay.summary.when = run.when;
    replay.summary.frames = recording.frame;
    replay.course = recording.course;
    const PadState padAtStart = replay.start.pad;
    replay.start = recording.start;
    replay.start.pad = padAtStart;
    // Made and read back where it is written, away from the frames: a replay
    // that the game would refuse later is not kept, as a table is not.
    return [replay = std::move(replay)](std::ostream& errors) -> std::optional<std::string> {
        std::string text = formatReplay(replay);
        const ParsedReplay back = parseReplay(text);
        if (back.status != ReplayStatus::Ok || formatReplay(back.replay) != text) {
            errors << "Replays: the replay of the run would not read back ("
                   << (back.reason.empty() ? std::string("it reads otherwise") : back.reason)
                   << "); the run is kept without it" << std::endl;
            return std::nullopt;
        }
        return text;
    };
}
