// Runs recorded as they are played and played back through the real game:
// the same course, the same frames, the same input, and so the same end.
#include "app/entry.h"
#include "app/game_setup.h"
#include "app/game_state.h"
#include "app/hooks.h"
#include "app/pause.h"
#include "app/steering.h"
#include "level/course_builder.h"
#include "level/level.h"
#include "render/hud.h"
#include "replays/replay_file.h"
#include "replays/replay_viewer.h"
#include "replays/run_recording.h"
#include "replays/table_view.h"
#include "scene/draw_obj.h"
#include "scores/run_replays.h"
#include "scores/score_store.h"
#include "settings/kept_settings.h"
#include "settings/settings_store.h"
#include "support/body_placement.h"
#include "support/file_text.h"
#include "support/file_writes.h"
#include "support/headway_pilot.h"
#include "support/process.h"
#include "support/replay_steps.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

Replay replayOnDisk(const std::string& name)
{
    const ParsedReplay parsed = parseReplay(readAll(replayFolderFor(scoreFileFromEnvironment()) / name));
    EXPECT_EQ(parsed.status, ReplayStatus::Ok) << parsed.reason;
    return parsed.replay;
}

class Replays : public ReplayGameTest {
protected:
    void leaveForTheTitle()
    {
        keys->tap(GLFW_KEY_R);
        step();
        ASSERT_EQ(replayProgress().phase, ReplayPhase::None);
        ASSERT_FALSE(gameStarted);
    }
};

TEST_F(Replays, ALostRunPlaysBackToTheSameEndWithNoInputAtAll)
{
    const RunEnding played = playToTheEnd([this](int frame) { climbAndSteer(frame); });
    ASSERT_FALSE(played.won);
    const std::string replay = newReplay({});
    letGoAndRestart();
    const std::string tableBefore = readAll(scoreFileFromEnvironment());

    const RunEnding replayed = watchReplay(replay);
    expectSameEnd(replayed, played);
    EXPECT_EQ(replayProgress().frames, played.frames);
    stepFrames(30);
    EXPECT_EQ(replayProgress().phase, ReplayPhase::Finished);
    EXPECT_EQ(readAll(scoreFileFromEnvironment()), tableBefore) << "a replay enters nothing into the table";

    leaveForTheTitle();
    EXPECT_TRUE(tableViewShown()) << "back where the replay was chosen";
    EXPECT_EQ(readAll(scoreFileFromEnvironment()), tableBefore);
}

TEST_F(Replays, AWonRunPlaysBackToTheSameEnd)
{
    // Collisions off: the pilot cannot lose, so it reaches the end.
    keys->tap(GLFW_KEY_C);
    step();
    HeadwayPilot pilot(*keys);
    const RunEnding played =
        playToTheEnd([&](int) { pilot.fly(player->rigidBody->getCenterOfMassTransform().getOrigin().z()); });
    ASSERT_TRUE(played.won);
    const std::string replay = newReplay({});
    letGoAndRestart();

    expectSameEnd(watchReplay(replay), played);
}

// The first game after the start and the one after a restart run on courses
// of their own; each replay builds its own, whatever the random source drew
// since. The second game is paused by P, by the pad and by the window, and its
// replay is held by the player once, and still ends as the game did.
TEST_F(Replays, RunsWithPausesBeforeAndAfterARestartEachPlayBackOnTheirOwnCourse)
{
    const RunEnding first = playToTheEnd([this](int frame) { climbAndSteer(frame); });
    const CourseDraws firstCourse = lastCourseDraws();
    const std::string firstReplay = newReplay({});
    letGoAndRestart();

    const CourseDraws secondCourse = lastCourseDraws();
    const std::set<std::string> before = keptReplays();
    const RunEnding second = playToTheEnd([this](int frame) {
        climbAndSteer(frame);
        keys->pad.connected = frame > 30;
        keys->pad.leftX = frame % 50 < 25 ? 0.8f : -0.6f;
        keys->pad.start = frame == 70;  // let go in frame 71: paused by the pad
        if (frame == 40 || frame == 55 || frame == 100) {
            keys->tap(GLFW_KEY_P);  // paused and going on again by P; P goes on after the pad's pause
        }
        if (frame == 130) {
            pauseRunningGame(PauseReason::Window);  // as the window does when it loses the focus
        }
        if (frame == 150) {
            keys->tap(GLFW_KEY_P);
        }
    });
    keys->pad = PadState{};
    const std::string secondReplay = newReplay(before);
    ASSERT_NE(firstCourse, secondCourse) << "two courses drawn alike: the test shows nothing";
    EXPECT_EQ(replayOnDisk(firstReplay).course, firstCourse);
    const Replay recordedSecond = replayOnDisk(secondReplay);
    EXPECT_EQ(recordedSecond.course, secondCourse);
    EXPECT_EQ(recordedSecond.windowPauses, std::vector<int>{130});
    letGoAndRestart();

    // The second run, held by the player for a while on the way.
    keys->tap(GLFW_KEY_TAB);
    step();
    chooseRow(secondReplay);
    keys->tap(GLFW_KEY_ENTER);
    step();
    EXPECT_EQ(lastCourseDraws(), secondCourse);
    stepFrames(60);
    keys->tap(GLFW_KEY_P);
    step();
    step();
    ASSERT_EQ(replayProgress().phase, ReplayPhase::Held);
    const int heldAt = replayProgress().frame;
    const btVector3 heldPlace = player->rigidBody->getCenterOfMassTransform().getOrigin();
    stepFrames(40);
    EXPECT_EQ(replayProgress().frame, heldAt);
    EXPECT_EQ(player->rigidBody->getCenterOfMassTransform().getOrigin(), heldPlace) << "a held replay stands";
    keys->tap(GLFW_KEY_P);
    step();
    RunEnding replayed;
    for (int frame = 0; frame < 3000 && !gameEnded; ++frame) {
        step();
    }
    replayed = endingAfter(replayProgress().frame);
    expectSameEnd(replayed, second);
    leaveForTheTitle();

    // The first run, on the first course.
    expectSameEnd(watchReplay(firstReplay), first);
    EXPECT_EQ(lastCourseDraws(), firstCourse);
    leaveForTheTitle();
}

unsigned bitsOf(float value)
{
    unsigned bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A fresh process, with a fresh physics world, model cache and random source,
// plays the file from another player's data folder to the same end.
TEST_F(Replays, AReplayCopiedIntoAnotherPlayersDataFolderPlaysThereToTheSameEnd)
{
    const RunEnding played = playToTheEnd([this](int frame) { climbAndSteer(frame); });
    const std::string replay = newReplay({});
    const fs::path other = home->path() / "other-player";
    const fs::path shared = sharedReplayFolderFor(other / "marrowgate" / "scores.txt");
    fs::create_directories(shared);
    fs::copy_file(replayFolderFor(scoreFileFromEnvironment()) / replay, shared / "from_a_friend.replay");

    const ProcessResult probe = runProcess({MARROWGATE_REPLAY_PROBE, other.string()}, MARROWGATE_BIN_DIR, 900.0);
    ASSERT_EQ(probe.exitStatus, 0) << probe.output;
    std::string ending;
    std::istringstream lines(probe.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("ending ", 0) == 0) {
            ending = line;
        }
    }
    char expected[128];
    std::snprintf(expected, sizeof expected, "ending %d %d %d %d %08x %08x %08x", played.won ? 1 : 0, played.lives,
                  played.basketballs, played.frames, bitsOf(played.place.x()), bitsOf(played.place.y()),
                  bitsOf(played.place.z()));
    EXPECT_EQ(ending, expected) << probe.output.substr(probe.output.size() > 2000 ? probe.output.size() - 2000 : 0);
    EXPECT_EQ(probe.output.find("Replay:"), std::string::npos) << "it ended as recorded";
    EXPECT_FALSE(fs::exists(other / "marrowgate" / "scores.txt")) << "a replay enters nothing into the table";
    EXPECT_TRUE(fs::exists(shared / "from_a_friend.replay"));
}

// The mouse's speed and the stick's dead zone are the player's kept settings:
// a run plays back with the ones it was played with, whatever the watcher's
// own are, and leaves the watcher's as they were.
TEST_F(Replays, ARunPlaysBackWithTheSteeringItWasPlayedWith)
{
    const Steering watchers = playersSteering();
    setPlayersSteering({2.5f * defaultMouseSteeringPerPixel, 0.4f});
    keys->pad.connected = true;
    const RunEnding played = playToTheEnd([this](int frame) {
        climbAndSteer(frame);
        // Inside the run's dead zone half the time, outside the game's own all the time.
        keys->pad.leftX = frame % 50 < 25 ? 0.3f : -0.5f;
    });
    const std::string replay = newReplay({});
    letGoAndRestart();

    setPlayersSteering(watchers);
    expectSameEnd(watchReplay(replay), played);
    EXPECT_EQ(runSteering().padDeadZone, 0.4f) << "the run's own, while its replay is on";
    EXPECT_EQ(playersSteering().padDeadZone, watchers.padDeadZone);
    leaveForTheTitle();
    EXPECT_EQ(runSteering().mouseSteeringPerPixel, watchers.mouseSteeringPerPixel);
    EXPECT_EQ(runSteering().padDeadZone, watchers.padDeadZone);
}

// A friend's run, played with another mouse speed and dead zone, is watched
// by a player whose own are kept in the settings file: however the replay is
// left, the file is neither written nor changed.
enum class Leaving { ByEscape, ByR, AtItsEnd };

void PrintTo(Leaving leaving, std::ostream* out)
{
    *out << (leaving == Leaving::ByEscape ? "ByEscape" : leaving == Leaving::ByR ? "ByR" : "AtItsEnd");
}

class WatchersSettings : public Replays, public ::testing::WithParamInterface<Leaving> {
protected:
    // As a program start does with the file: read it, then the window opens.
    void startWithSettings(const std::string& text)
    {
        fs::create_directories(settingsFile().parent_path());
        std::ofstream(settingsFile(), std::ios::binary | std::ios::trunc) << text;
        loadKeptSettings();
        noteRunStart();
    }

    void leaveTheReplay(Leaving leaving)
    {
        switch (leaving) {
        case Leaving::ByEscape:
            keys->tap(GLFW_KEY_ESCAPE);
            step();
            ASSERT_TRUE(glfwWindowShouldClose(window));
            // What the program does once its loop has ended.
            runHooks(GamePoint::Closing);
            glfwSetWindowShouldClose(window, GLFW_FALSE);
            return;
        case Leaving::ByR:
            leaveForTheTitle();
            break;
        case Leaving::AtItsEnd:
            for (int frame = 0; frame < 3000 && !gameEnded; ++frame) {
                step();
            }
            ASSERT_TRUE(gameEnded);
            stepFrames(3 * settingsSettleFrames);
            ASSERT_EQ(replayProgress().phase, ReplayPhase::Finished);
            leaveForTheTitle();
            break;
        }
        stepFrames(3 * settingsSettleFrames);
        keepSettingsAtClose();
    }
};

TEST_P(WatchersSettings, AreNotWrittenHoweverTheReplayIsLeft)
{
    startWithSettings("mouse_speed = 2.50\npad_dead_zone = 0.45\n");
    keys->pad.connected = true;
    ASSERT_TRUE(playToTheEnd([this](int frame) {
                    climbAndSteer(frame);
                    keys->pad.leftX = frame % 50 < 25 ? 0.3f : -0.5f;
                }).ended);
    const std::string replay = newReplay({});
    letGoAndRestart();

    const std::string watchers = "mouse_speed = 1.00\npad_dead_zone = 0.20\nsound = on\n";
    startWithSettings(watchers);
    FileWrites writes(settingsFile().parent_path(), "settings.conf");
    keys->tap(GLFW_KEY_TAB);
    step();
    chooseRow(replay);
    keys->tap(GLFW_KEY_ENTER);
    step();
    stepFrames(3 * settingsSettleFrames);
    ASSERT_EQ(replayProgress().phase, ReplayPhase::Playing);

    leaveTheReplay(GetParam());
    EXPECT_EQ(replayProgress().phase, ReplayPhase::None);
    EXPECT_EQ(readAll(settingsFile()), watchers);
    EXPECT_EQ(writes.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, WatchersSettings,
                         ::testing::Values(Leaving::ByEscape, Leaving::ByR, Leaving::AtItsEnd),
                         [](const ::testing::TestParamInfo<Leaving>& leaving) {
                             std::ostringstream name;
                             PrintTo(leaving.param, &name);
                             return name.str();
                         });

TEST_F(Replays, RLeavesAReplayMidwayAndTheNextGameIsRecordedAgain)
{
    ASSERT_TRUE(playToTheEnd([this](int frame) { climbAndSteer(frame); }).ended);
    const std::string replay = newReplay({});
    letGoAndRestart();

    keys->tap(GLFW_KEY_TAB);
    step();
    chooseRow(replay);
    keys->tap(GLFW_KEY_ENTER);
    step();
    stepFrames(20);
    ASSERT_EQ(replayProgress().phase, ReplayPhase::Playing);
    EXPECT_TRUE(gameStarted);
    leaveForTheTitle();
    EXPECT_FALSE(gameEnded);
    EXPECT_TRUE(tableViewShown());

    // A game of the player's own again: SPACE starts it, and it keeps its run.
    keys->tap(GLFW_KEY_TAB);
    step();
    EXPECT_FALSE(tableViewShown());
    const std::set<std::string> before = keptReplays();
    const RunEnding next = playToTheEnd([this](int frame) { climbAndSteer(frame); });
    EXPECT_TRUE(next.ended);
    EXPECT_FALSE(newReplay(before).empty());
    keys->release(GLFW_KEY_SPACE);
    keys->releaseButton(GLFW_MOUSE_BUTTON_LEFT);
}

// Two pads plugged in and the one in use pulled out: the other takes over in
// the same frame, which pauses the run until P. The replay pauses where the
// run did, for as long, and so ends as it did.
TEST_F(Replays, APadTakingOverFromAnotherPausesTheReplayWhereItPausedTheRun)
{
    keys->pad.connected = true;
    keys->pad.name = "Test Pad";
    keys->pad.connection = 1;
    bool pausedByTheHandover = false;
    const RunEnding played = playToTheEnd([&](int frame) {
        climbAndSteer(frame);
        if (frame == 50) {
            keys->pad.connection = 2;
        }
        if (frame == 60) {
            pausedByTheHandover = gamePaused;
        }
        if (frame == 80) {
            keys->tap(GLFW_KEY_P);
        }
    });
    ASSERT_TRUE(pausedByTheHandover);
    const std::string replay = newReplay({});
    const Replay recorded = replayOnDisk(replay);
    EXPECT_EQ(recorded.start.pad.connection, 1);
    EXPECT_TRUE(!recorded.pads.empty() && recorded.pads.back().pad.connection == 2) << "the second pad of the run";
    letGoAndRestart();

    expectSameEnd(watchReplay(replay), played);
    leaveForTheTitle();
}

// The player's pad stays plugged in while a replay is entered and left: the
// replay's pad has been there all along for the replay, and the player's
// comes back as it was, so neither is lost or found.
TEST_F(Replays, EnteringAndLeavingAReplayWithAPadPluggedInSaysNothingOfPads)
{
    const struct {
        const char* what;
        bool padInTheRun;
    } rows[] = {{"a run played with the pad", true}, {"a run played without a pad", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::set<std::string> before = keptReplays();
        keys->pad = PadState{};
        keys->pad.connected = row.padInTheRun;
        keys->pad.name = "Test Pad";
        keys->pad.connection = 7;  // as GLFW's pads are numbered, from 1 on
        step();  // plugged in or out at the title, where that pauses nothing
        ASSERT_TRUE(playToTheEnd([this](int frame) { climbAndSteer(frame); }).ended);
        const std::string replay = newReplay(before);
        letGoAndRestart();
        keys->pad.connected = true;
        stepFrames(2);

        ::testing::internal::CaptureStderr();
        watchReplay(replay);
        stepFrames(5);
        leaveForTheTitle();
        stepFrames(5);
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(errors.find("Gamepad"), std::string::npos) << errors;
    }
}

// While one lives, what goes to `stream` goes to `into`.
class HeldStream {
public:
    HeldStream(std::ostream& stream, std::ostream& into) : held(stream), saved(stream.rdbuf(into.rdbuf())) {}
    ~HeldStream() { held.rdbuf(saved); }
    HeldStream(const HeldStream&) = delete;
    HeldStream& operator=(const HeldStream&) = delete;

private:
    std::ostream& held;
    std::streambuf* saved;
};

// The changes a run has kept so far.
std::size_t changesKept()
{
    const Replay& kept = runRecorder().kept();
    return kept.keys.size() + kept.cursor.size() + kept.pads.size() + kept.windowPauses.size();
}

// A replay that the game would refuse when it is chosen is never kept: the
// run is, without one, and a line says why.
TEST_F(Replays, AReplayThatWouldBeRefusedLaterIsNotKeptButItsRunIs)
{
    const struct {
        const char* what;
        std::function<void()> spoil;  // just before the frame in which the game ends
        std::string line;
    } cases[] = {
        {"the change that outgrows a replay falls in the frame the game ends",
         [] {
             for (int i = 0; i < maxReplayChanges && changesKept() < static_cast<std::size_t>(maxReplayChanges); ++i) {
                 runRecorder().keepWindowPause(1);
             }
             ASSERT_EQ(changesKept(), static_cast<std::size_t>(maxReplayChanges));
         },
         "Replays: the run changed its controls more often than a replay holds; this run is not recorded"},
        {"its text would not read back",
         [] { runRecorder().keepWindowPause(maxReplayFrames); },
         "Replays: the replay of the run would not read back"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(scoreFileFromEnvironment().parent_path());
        std::ostringstream errors;
        bool ended = false;
        {
            const HeldStream heldErrors(std::cerr, errors);
            startGame();
            step();
            ASSERT_TRUE(runRecorder().recording());
            // Past the end of the course, so that the next frame ends the game.
            placeBody(*player, glm::vec3(0.0f, 5.0f, static_cast<float>(currentLevel->getLength() + 7)));
            c.spoil();
            keys->moveCursor(5.0, 0.0);
            step();
            ended = gameEnded;
            waitForFileWrites();
        }
        ASSERT_TRUE(ended) << "the game ends in the frame after the cat is set past the course";

        const ParsedScores table = parseScores(readAll(scoreFileFromEnvironment()));
        ASSERT_EQ(table.status, ScoreFileStatus::Ok);
        ASSERT_EQ(table.table.size(), 1u);
        EXPECT_EQ(table.table[0].replay, "") << "the run is kept without a replay";
        std::error_code none;
        for (const auto& entry : fs::directory_iterator(replayFolderFor(scoreFileFromEnvironment()), none)) {
            EXPECT_FALSE(entry.is_regular_file()) << entry.path();
        }
        EXPECT_EQ(errors.str().rfind(c.line, 0), 0u) << errors.str();
        EXPECT_EQ(linesOf(errors.str()).size(), 1u) << errors.str();
        keys->tap(GLFW_KEY_R);
        step();
    }
}

}  // namespace
