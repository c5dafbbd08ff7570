// Which sound the game asks for, in which frame: the real game stepped with
// scripted keys and clock, its sound output replaced by a recorder.
#include "app/game_setup.h"
#include "app/game_state.h"
#include "level/course_builder.h"
#include "level/level.h"
#include "scene/draw_obj.h"
#include "support/body_placement.h"
#include "support/game_fixture.h"
#include "support/sound_recorder.h"
#include "support/test_level.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using varn::scene::DrawObj;
using Effects = std::vector<Sound>;

class SoundEvents : public GameTest {
protected:
    void SetUp() override
    {
        // Installed first, so that it hears what the setup asks for too.
        sounds = std::make_unique<SoundRecorder>();
        GameTest::SetUp();
    }

    void TearDown() override
    {
        GameTest::TearDown();
        sounds.reset();
    }

    std::string stepPrinting()
    {
        ::testing::internal::CaptureStdout();
        step();
        return ::testing::internal::GetCapturedStdout();
    }

    // Steps until a life is lost or the frames run out; returns the frame's stamp, or -1.
    double stepUntilALifeIsLost(int maxFrames)
    {
        const int before = lives;
        for (int i = 0; i < maxFrames; ++i) {
            step();
            if (lives < before) {
                return frameTime;
            }
        }
        return -1.0;
    }

    std::unique_ptr<SoundRecorder> sounds;
};

TEST_F(SoundEvents, TheAmbienceRunsFromTheTitleUntilTheWinAndStartsAgainWithTheNextGame)
{
    EXPECT_TRUE(sounds->ambienceOn());
    EXPECT_TRUE(sounds->audible());
    stepFrames(3);
    EXPECT_TRUE(sounds->allEffects().empty());

    startGame();
    const float finish = static_cast<float>(currentLevel->getLength() + 8);
    placePlayer(glm::vec3(0.0f, 5.0f, finish + 0.6f));
    while (!gameWon && frameTime < 200.0) {
        step();
    }
    ASSERT_TRUE(gameWon);
    EXPECT_EQ(sounds->effectsIn(frameTime), Effects{Sound::Win});
    EXPECT_FALSE(sounds->ambienceOn());
    stepFrames(5);
    EXPECT_EQ(sounds->allEffects(), Effects{Sound::Win}) << "the win sounded more than once";

    keys->tap(GLFW_KEY_R);
    step();
    EXPECT_TRUE(sounds->ambienceOn());
    EXPECT_EQ(sounds->entries.back().frame, frameTime);
}

TEST_F(SoundEvents, TheCollectSoundComesInTheFrameOfBasketballDetectedAndOnlyThen)
{
    startGame();
    DrawObj* ball = currentBasketballs().front();
    placePlayer(glm::vec3(ball->modelMatrix[3]) + glm::vec3(0.0f, 0.0f, 1.5f));
    sounds->clear();

    ASSERT_EQ(stepPrinting(), "Basketball detected\n");
    EXPECT_EQ(sounds->effectsIn(frameTime), Effects{Sound::Collect});
    // Running on through the collected ball's place counts nothing and sounds nothing.
    stepFrames(20);
    EXPECT_EQ(sounds->allEffects(), Effects{Sound::Collect});
}

TEST_F(SoundEvents, AJumpSoundsWhenTheClimbStartsNotWhileItLasts)
{
    startGame();
    struct Press {
        void (ScriptedInput::*down)(int);
        void (ScriptedInput::*up)(int);
        int code;
    };
    const Press presses[] = {{&ScriptedInput::press, &ScriptedInput::release, GLFW_KEY_SPACE},
                             {&ScriptedInput::pressButton, &ScriptedInput::releaseButton, GLFW_MOUSE_BUTTON_LEFT}};
    for (const Press& jump : presses) {
        sounds->clear();
        ((*keys).*jump.down)(jump.code);
        step();
        EXPECT_EQ(sounds->effectsIn(frameTime), Effects{Sound::Jump});
        stepFrames(10);
        ((*keys).*jump.up)(jump.code);
        stepFrames(3);
        EXPECT_EQ(sounds->allEffects(), Effects{Sound::Jump}) << "a held jump sounded again";
    }
}

// Jump held from the start: every life goes at the height limit, the fourth
// ends the game.
TEST_F(SoundEvents, EveryLostLifeCrashesOnceAndTheLastEndsWithGameOverAndSilence)
{
    startGame();
    keys->press(GLFW_KEY_SPACE);
    std::vector<double> losses;
    for (int i = 0; i < 600 && !gameEnded; ++i) {
        const int before = lives;
        step();
        if (lives < before || gameEnded) {
            losses.push_back(frameTime);
        }
    }
    ASSERT_TRUE(gameEnded);
    ASSERT_EQ(losses.size(), 4u);
    for (std::size_t k = 0; k + 1 < losses.size(); ++k) {
        EXPECT_EQ(sounds->effectsIn(losses[k]), Effects{Sound::Crash}) << "loss " << k;
    }
    EXPECT_EQ(sounds->effectsIn(losses.back()), (Effects{Sound::Crash, Sound::GameOver}));
    EXPECT_EQ(sounds->allEffects(), (Effects{Sound::Jump, Sound::Crash, Sound::Crash, Sound::Crash, Sound::Crash,
                                             Sound::GameOver}));
    EXPECT_FALSE(sounds->ambienceOn());
    stepFrames(5);
    EXPECT_EQ(sounds->allEffects().size(), 6u) << "the end sounded more than once";
}

TEST_F(SoundEvents, FallingIntoTheWaterSplashesInsteadOfCrashing)
{
    const DrawObj* water = firstObjectNamed("water");
    ASSERT_NE(water, nullptr) << "the course has no water section";
    startGame();
    const glm::vec3 centre = worldCentre(*water);
    placePlayer(glm::vec3(centre.x, 2.0f, centre.z + 4.0f));
    sounds->clear();

    const double lost = stepUntilALifeIsLost(120);
    ASSERT_GT(lost, 0.0) << "the water cost no life";
    EXPECT_EQ(sounds->effectsIn(lost), Effects{Sound::Splash});
    EXPECT_EQ(sounds->allEffects(), Effects{Sound::Splash});
}

TEST_F(SoundEvents, NothingSoundsWhilePausedAndGoingOnBringsTheSoundBack)
{
    startGame();
    keys->tap(GLFW_KEY_P);
    step();
    ASSERT_TRUE(gamePaused);
    EXPECT_FALSE(sounds->audible());
    sounds->clear();

    // High above the limit with hits piled up, and the jump pressed again and
    // again: whatever the paused frames do, nothing may sound.
    placeBody(*player, glm::vec3(0.0f, 12.0f, -20.0f));
    crashFrames = 50;
    for (int i = 0; i < 10; ++i) {
        keys->press(GLFW_KEY_SPACE);
        step();
        keys->release(GLFW_KEY_SPACE);
        step();
    }
    EXPECT_TRUE(sounds->allEffects().empty());
    EXPECT_FALSE(sounds->audible());

    // Back on the floor with no hits waiting, so that going on brings the jump alone.
    crashFrames = 0;
    placeBody(*player, glm::vec3(0.0f, 1.0f, -20.0f));
    keys->tap(GLFW_KEY_P);
    step();
    EXPECT_TRUE(sounds->audible());
    keys->press(GLFW_KEY_SPACE);
    step();
    EXPECT_EQ(sounds->effectsIn(frameTime), Effects{Sound::Jump});
}

TEST_F(SoundEvents, MSilencesEverythingAlsoInTheNextGameUntilPressedAgain)
{
    keys->tap(GLFW_KEY_M);
    step();
    EXPECT_FALSE(sounds->audible());

    startGame();
    keys->press(GLFW_KEY_SPACE);
    const double lost = stepUntilALifeIsLost(300);
    ASSERT_GT(lost, 0.0);
    keys->release(GLFW_KEY_SPACE);
    EXPECT_TRUE(sounds->allEffects().empty()) << "a jump and a crash sounded with the sound off";

    gameEnded = true;
    keys->tap(GLFW_KEY_R);
    step();
    ASSERT_FALSE(gameEnded);
    EXPECT_FALSE(sounds->audible()) << "the restart switched the sound back on";
    startGame();
    keys->press(GLFW_KEY_SPACE);
    step();
    keys->release(GLFW_KEY_SPACE);
    // The sticky release reads as pressed once more; the climb ends in the frame after.
    stepFrames(2);
    EXPECT_TRUE(sounds->allEffects().empty());

    // P and M each silence it; it comes back only when both allow it.
    keys->tap(GLFW_KEY_P);
    step();
    keys->tap(GLFW_KEY_M);
    step();
    EXPECT_FALSE(sounds->audible()) << "M in a pause";
    keys->tap(GLFW_KEY_P);
    step();
    EXPECT_TRUE(sounds->audible());
    keys->press(GLFW_KEY_SPACE);
    step();
    EXPECT_EQ(sounds->effectsIn(frameTime), Effects{Sound::Jump});
}

}  // namespace
