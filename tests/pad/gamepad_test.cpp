// Playing with a gamepad through the real frame loop: the pad's state is
// scripted frame by frame through the input seam, as GLFW would read it.
#include "app/camera.h"
#include "app/game_setup.h"
#include "app/game_sound.h"
#include "app/game_state.h"
#include "app/options.h"
#include "app/pause.h"
#include "app/physics_world.h"
#include "pad/pad_controls.h"
#include "scene/draw_obj.h"
#include "support/body_placement.h"
#include "support/game_fixture.h"
#include "support/sound_recorder.h"

#include <GLFW/glfw3.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Effects = std::vector<Sound>;

// Full deflection turns this much per physics step of 1/60 s.
constexpr float fullTurnPerStep = 3.0f / 60.0f;

glm::vec3 velocity()
{
    const btVector3& v = player->rigidBody->getLinearVelocity();
    return {v.x(), v.y(), v.z()};
}

// Where the latest step left the body, without Bullet's interpolation
// between steps, which differs with the frame rate.
float steppedX() { return player->rigidBody->getCenterOfMassTransform().getOrigin().x(); }

int stepsTaken = 0;

void countStep(btDynamicsWorld*, btScalar) { ++stepsTaken; }

class Gamepad : public GameTest {
protected:
    void SetUp() override
    {
        sounds = std::make_unique<SoundRecorder>();
        GameTest::SetUp();
        keys->pad.connected = true;
        keys->pad.name = "Test Pad";
    }

    void TearDown() override
    {
        GameTest::TearDown();
        sounds.reset();
    }

    PadState& pad() { return keys->pad; }

    // Down for `frames` frames, then up for one.
    void press(bool PadState::*button, int frames = 1)
    {
        pad().*button = true;
        stepFrames(frames);
        pad().*button = false;
        step();
    }

    void startWithA() { press(&PadState::south); }

    std::string stepPrintingToStderr(int frames = 1)
    {
        ::testing::internal::CaptureStderr();
        stepFrames(frames);
        return ::testing::internal::GetCapturedStderr();
    }

    std::unique_ptr<SoundRecorder> sounds;
};

TEST_F(Gamepad, TheStickSteersBeyondItsDeadZoneAndTheDPadSteersInFull)
{
    startWithA();
    ASSERT_TRUE(gameStarted);
    struct Row {
        const char* name;
        std::function<void(PadState&)> hold;
        float turnPerStep;
    };
    const std::vector<Row> rows{
        {"at rest", [](PadState&) {}, 0.0f},
        {"drifting right inside the dead zone", [](PadState& p) { p.leftX = 0.19f; }, 0.0f},
        {"drifting left inside the dead zone", [](PadState& p) { p.leftX = -0.15f; }, 0.0f},
        {"full right", [](PadState& p) { p.leftX = 1.0f; }, fullTurnPerStep},
        {"full left", [](PadState& p) { p.leftX = -1.0f; }, -fullTurnPerStep},
        {"halfway between the dead zone and full right", [](PadState& p) { p.leftX = 0.6f; },
         0.5f * fullTurnPerStep},
        {"d-pad right", [](PadState& p) { p.dpadRight = true; }, fullTurnPerStep},
        {"d-pad left over the stick to the right", [](PadState& p) { p.dpadLeft = true; p.leftX = 0.5f; },
         -fullTurnPerStep},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        cameraYaw = 0.0f;
        PadState held = pad();
        row.hold(held);
        pad() = held;
        stepFrames(8);
        EXPECT_NEAR(cameraYaw, 8 * row.turnPerStep, 1e-5f);
        EXPECT_NEAR(velocity().x, 35.0f * cameraYaw, 1e-4f);
        // Let go, the stick leaves the steering where it took it, as the mouse does.
        pad() = PadState{};
        pad().connected = true;
        const float steered = cameraYaw;
        stepFrames(3);
        EXPECT_EQ(cameraYaw, steered);
    }
}

TEST_F(Gamepad, TheStickTurnsNoFurtherThanTheMouseAndBothCanSteerTogether)
{
    startWithA();
    pad().leftX = 1.0f;
    stepFrames(60);
    EXPECT_LT(cameraYaw, 1.2f);
    EXPECT_GT(cameraYaw, 1.2f - fullTurnPerStep);
    EXPECT_LT(velocity().x, 42.0f);

    pad().leftX = -1.0f;
    cameraYaw = 0.0f;
    keys->moveCursor(100.0, 0.0);  // 0.4 to the right, in the same frame as the stick's step to the left
    step();
    EXPECT_NEAR(cameraYaw, 0.4f - fullTurnPerStep, 1e-5f);

    // The stick's step that would leave the range goes whole, as a mouse motion does.
    pad().leftX = 1.0f;
    cameraYaw = 1.19f;
    step();
    EXPECT_FLOAT_EQ(cameraYaw, 1.19f);
}

// Right for six steps, left for six, then straight on: at 30, 60 and 240
// frames per second the cat ends the same distance to the side after the same
// physics steps. Taken per frame or per second of the clock, the turn would
// differ: at 240 fps the world steps every fourth frame, at 30 fps it steps
// once a frame and the game runs slow. The cat climbs (A held) all along, so
// that no floor contact mixes in: a placed body meets the floor one step
// differently at 240 fps, where the running velocity is set before the first
// step, and the floor's friction would then take a little more or less.
TEST_F(Gamepad, TheSameSidewaysTravelPerStepAtAnyFrameRate)
{
    std::vector<float> travels;
    for (const double fps : {30.0, 60.0, 240.0}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(fps)) + " fps");
        setupGame();
        frameTime = keys->getTime();
        startWithA();
        placePlayer(glm::vec3(-2.0f, 2.0f, -4.0f));
        const float startX = steppedX();
        pad().south = true;
        stepsTaken = 0;
        gameWorld->dynamicsWorld->setInternalTickCallback(countStep);
        for (int frame = 0; stepsTaken < 16 && frame < 1000; ++frame) {
            pad().leftX = stepsTaken < 6 ? 1.0f : stepsTaken < 12 ? -1.0f : 0.0f;
            step(1.0 / fps);
        }
        gameWorld->dynamicsWorld->setInternalTickCallback(nullptr);
        ASSERT_EQ(stepsTaken, 16);
        EXPECT_NEAR(cameraYaw, 0.0f, 1e-5f);
        travels.push_back(steppedX() - startX);
        pad().south = false;
        step();  // A let go in this game, not in the next one
    }
    // Each step runs 35 * steering / 60 to the side with the steering of the
    // step before: 35 * (0.05 + 0.10 + ... + 0.30 + 0.25 + ... + 0.05) / 60.
    EXPECT_NEAR(travels[1], 1.05f, 1e-4f);
    EXPECT_NEAR(travels[0], travels[1], 1e-4f);
    EXPECT_NEAR(travels[2], travels[1], 1e-4f);
}

TEST_F(Gamepad, AHeldClimbsAndTheAThatStartsTheGameDoesNotJump)
{
    pad().south = true;
    stepFrames(3);
    EXPECT_FALSE(gameStarted) << "A acts when it is let go";
    pad().south = false;
    step();
    ASSERT_TRUE(gameStarted);
    step();
    EXPECT_NEAR(velocity().y, -20.0f, 1e-4f) << "the A that started the game jumped";

    placePlayer(glm::vec3(0.0f, 2.0f, -4.0f));
    sounds->clear();
    cameraYaw = 0.2f;
    pad().south = true;
    step();
    EXPECT_EQ(sounds->effectsIn(frameTime), Effects{Sound::Jump});
    for (int i = 0; i < 10; ++i) {
        step();
        EXPECT_NEAR(velocity().x, 7.0f, 1e-4f);
        EXPECT_NEAR(velocity().y, 20.0f, 1e-4f);
        EXPECT_NEAR(velocity().z, -22.5f, 1e-4f);
    }
    EXPECT_EQ(sounds->allEffects(), Effects{Sound::Jump}) << "a held climb sounded again";
    // A pad reads as it is: no press lingers after the button is up.
    pad().south = false;
    step();
    EXPECT_NEAR(velocity().y, -20.0f, 1e-4f);
    EXPECT_NEAR(velocity().z, -15.0f, 1e-4f);
}

TEST_F(Gamepad, StartAndBackActOncePerPressWhetherHeldOrPressedForOneFrame)
{
    struct Row {
        const char* name;
        bool PadState::*button;
        std::function<bool()> state;
    };
    const std::vector<Row> rows{
        {"Start pauses", &PadState::start, [] { return gamePaused; }},
        {"Back shows the help", &PadState::back, [] { return showHelp; }},
    };
    startWithA();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const bool before = row.state();
        pad().*row.button = true;
        stepFrames(5);
        EXPECT_EQ(row.state(), before) << "acted while held";
        pad().*row.button = false;
        step();
        EXPECT_NE(row.state(), before);
        stepFrames(3);
        EXPECT_NE(row.state(), before) << "acted twice";
        press(row.button);
        EXPECT_EQ(row.state(), before) << "a one-frame press";
    }
}

TEST_F(Gamepad, StartHoldsTheSoundWithTheGame)
{
    startWithA();
    press(&PadState::start);
    ASSERT_TRUE(gamePaused);
    EXPECT_FALSE(sounds->audible());
    press(&PadState::start);
    EXPECT_FALSE(gamePaused);
    EXPECT_TRUE(sounds->audible());
}

TEST_F(Gamepad, AfterTheEndAOrStartBeginsANewGameWhichWaitsForItsStart)
{
    const std::vector<std::pair<const char*, bool PadState::*>> buttons{{"A", &PadState::south},
                                                                        {"Start", &PadState::start}};
    for (const auto& [name, button] : buttons) {
        SCOPED_TRACE(name);
        startWithA();
        ASSERT_TRUE(gameStarted);
        basketballsCollected = 7;
        press(button);  // A jumps; Start pauses and goes on
        if (gamePaused) {
            press(&PadState::start);
        }
        EXPECT_EQ(basketballsCollected, 7) << "a new game while the game ran";
        ASSERT_FALSE(gamePaused);

        gameEnded = true;
        press(button, 3);
        EXPECT_EQ(basketballsCollected, 0);
        EXPECT_FALSE(gameEnded);
        EXPECT_FALSE(gameStarted) << "the press that began the new game also started it";
        EXPECT_FALSE(gamePaused) << "Start paused as well as beginning a new game";
    }
}

TEST_F(Gamepad, AButtonDownAsTheGameEndsDoesNotThrowTheEndScreenAway)
{
    startWithA();
    const std::vector<std::pair<const char*, bool PadState::*>> buttons{{"A", &PadState::south},
                                                                        {"Start", &PadState::start}};
    for (const auto& [name, button] : buttons) {
        SCOPED_TRACE(name);
        gameEnded = false;
        setPause(PauseState{});
        pad().*button = true;
        stepFrames(2);
        gameEnded = true;
        stepFrames(2);
        pad().*button = false;
        step();
        EXPECT_TRUE(gameEnded) << "the press from the running game began a new one";
    }
}

TEST_F(Gamepad, APadLostFromARunningGamePausesItAndNothingElse)
{
    struct Row {
        const char* name;
        std::function<void()> reach;
        bool pausedAfter;
    };
    const std::vector<Row> rows{
        {"at the title", [] {}, false},
        {"running", [this] { startWithA(); }, true},
        {"paused", [this] { startWithA(); press(&PadState::start); }, true},
        {"ended", [this] { startWithA(); gameEnded = true; }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setupGame();
        frameTime = keys->getTime();
        setPause(PauseState{});
        applySoundSwitches();
        forgetPad();
        pad() = PadState{};
        pad().connected = true;
        pad().name = "Test Pad";
        EXPECT_EQ(stepPrintingToStderr(3), "Gamepad connected: Test Pad\n") << "named once";
        row.reach();
        const bool started = gameStarted;
        const bool ended = gameEnded;
        // Buttons held as it goes: a lost pad lets go of nothing.
        pad().south = true;
        pad().start = true;
        step();
        pad() = PadState{};
        EXPECT_EQ(stepPrintingToStderr(3), "Gamepad disconnected\n");
        EXPECT_EQ(gamePaused, row.pausedAfter);
        EXPECT_EQ(sounds->audible(), !row.pausedAfter);
        EXPECT_EQ(gameStarted, started);
        EXPECT_EQ(gameEnded, ended);
        // Back with its buttons up: what was down when it went is not let go now.
        pad().connected = true;
        pad().name = "Test Pad";
        EXPECT_EQ(stepPrintingToStderr(2), "Gamepad connected: Test Pad\n");
        EXPECT_EQ(gamePaused, row.pausedAfter);
        EXPECT_EQ(gameStarted, started);
        EXPECT_EQ(gameEnded, ended);
    }
}

// Two pads of one kind plugged in, and the one in use pulled out: GLFW finds
// the other from the next frame on. It is a pad lost and a pad found, and
// what was down on the first is no press let go on the second.
TEST_F(Gamepad, APadTakingOverFromAnUnpluggedOneStartsWithItsOwnButtons)
{
    struct Row {
        const char* name;
        std::function<void()> reach;
        bool pausedAfter;
    };
    const std::vector<Row> rows{
        {"at the title", [] {}, false},
        {"running", [this] { startWithA(); }, true},
        {"ended", [this] { startWithA(); gameEnded = true; }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setupGame();
        frameTime = keys->getTime();
        setPause(PauseState{});
        showHelp = false;
        applySoundSwitches();
        forgetPad();
        pad() = PadState{};
        pad().connected = true;
        pad().name = "Test Pad";
        pad().connection = 1;
        EXPECT_EQ(stepPrintingToStderr(2), "Gamepad connected: Test Pad\n");
        row.reach();
        const bool started = gameStarted;
        const bool ended = gameEnded;
        pad().south = true;
        pad().start = true;
        pad().back = true;
        step();

        pad() = PadState{};
        pad().connected = true;
        pad().name = "Test Pad";
        pad().connection = 2;
        EXPECT_EQ(stepPrintingToStderr(3), "Gamepad disconnected\nGamepad connected: Test Pad\n");
        EXPECT_EQ(gamePaused, row.pausedAfter);
        EXPECT_EQ(sounds->audible(), !row.pausedAfter);
        EXPECT_EQ(gameStarted, started);
        EXPECT_EQ(gameEnded, ended);
        EXPECT_FALSE(showHelp);
        // Its own presses act as ever.
        press(&PadState::back);
        EXPECT_TRUE(showHelp);
    }
}

TEST_F(Gamepad, APadPluggedInDuringAGameWorksAtOnce)
{
    pad() = PadState{};
    keys->tap(GLFW_KEY_SPACE);
    stepFrames(10);
    ASSERT_TRUE(gameStarted);
    pad().connected = true;
    pad().name = "Late Pad";
    pad().leftX = 1.0f;
    EXPECT_EQ(stepPrintingToStderr(), "Gamepad connected: Late Pad\n");
    EXPECT_NEAR(cameraYaw, fullTurnPerStep, 1e-6f);
    press(&PadState::start);
    EXPECT_TRUE(gamePaused);
}

}  // namespace
