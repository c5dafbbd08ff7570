// A complete game built by the real setup: bodies, start values, restart.
#include "app/camera.h"
#include "app/entry.h"
#include "app/game_setup.h"
#include "app/game_state.h"
#include "app/pause.h"
#include "app/physics_world.h"
#include "level/course_builder.h"
#include "level/level.h"
#include "render/frame_renderer.h"
#include "render/lights.h"
#include "render/texture.h"
#include "scene/draw_obj.h"
#include "support/body_placement.h"
#include "support/game_fixture.h"
#include "support/test_level.h"
#include "support/window_title.h"

#include <GLFW/glfw3.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

namespace {

using varn::scene::DrawObj;


// Builds complete games through the real setup and checks what they begin with: physics bodies for
// the course, the player and its cap, the start values, and a projection that fits the window.
// Later tests change the window or the global game state and then rebuild the game, to see what
// returns to its start value and what stays. They rebuild through the restart helper, which marks
// the game ended, taps R and runs one frame, except for one that calls resetGame directly.
class GameSetup : public GameTest {
protected:
    void restart()
    {
        gameEnded = true;
        keys->tap(GLFW_KEY_R);
        // The tap is acted on inside a frame, so the new game is there only once this step has
        // returned.
        step();
    }
};

TEST_F(GameSetup, EveryObjectOfTheCourseAndThePlayerHasABodyInTheWorld)
{
    int courseObjects = 0;
    for (LevelSection* section : currentLevel->allSections) {
        for (DrawObj* object : section->getObjects()) {
            // A missing body ends the test here, before the next line would dereference it.
            ASSERT_NE(object->rigidBody, nullptr);
            EXPECT_TRUE(object->rigidBody->isInWorld());
            ++courseObjects;
        }
    }
    EXPECT_EQ(currentLevel->allSections.size(), 27u);
    EXPECT_EQ(courseObjects, 127);
    ASSERT_EQ(player->getChildren().size(), 1u);
    DrawObj* cap = player->getChildren()[0];
    EXPECT_EQ(cap->name, "cap");
    EXPECT_TRUE(player->rigidBody->isInWorld());
    EXPECT_TRUE(cap->rigidBody->isInWorld());
    // The course's 127 bodies plus the player and its cap make 129; a stray extra body would raise
    // the count.
    EXPECT_EQ(gameWorld->dynamicsWorld->getNumCollisionObjects(), 127 + 2);
    EXPECT_EQ(gameWorld->player, player);
    EXPECT_EQ(gameWorld->window, window);
}

TEST_F(GameSetup, ThePlayerReachesTheStartOnlyWithTheFirstStep)
{
    const glm::vec3 before = bodyOrigin(*player);
    EXPECT_EQ(before, glm::vec3(0.0f, 1.0f, 1.0f));
    // The elapsed time equals the fixed step, so Bullet runs exactly one whole step.
    gameWorld->dynamicsWorld->stepSimulation(1.0f / 60.0f, 1, 1.0f / 60.0f);
    const glm::vec3 after = bodyOrigin(*player);
    EXPECT_NEAR(after.x, 0.0f, 1e-4);
    EXPECT_NEAR(after.z, 0.0f, 1e-4);
    // The cap's sphere starts at the origin, inside the player's, and the
    // first step pushes the two apart: the player rises a little.
    EXPECT_GE(after.y, 1.0f);
    EXPECT_LT(after.y, 1.5f);
}

TEST_F(GameSetup, StartsInTheStartStateWithTheCameraAndProjectionOfTheWindow)
{
    EXPECT_EQ(lives, 3);
    EXPECT_EQ(crashFrames, 0);
    EXPECT_EQ(basketballsCollected, 0);
    EXPECT_EQ(totalBasketballs, 12);
    EXPECT_FALSE(gameStarted);
    EXPECT_FALSE(gameEnded);
    EXPECT_FALSE(gameWon);
    EXPECT_TRUE(collisionDetection);
    EXPECT_EQ(windowTitle(window), "MARROWGATE");
    EXPECT_EQ(cameraPosition, glm::vec3(0.0f, 2.5f, 7.5f));
    EXPECT_FLOAT_EQ(cameraPitch, 0.125f);
    EXPECT_FLOAT_EQ(cameraYaw, 0.0f);
    int width = 0;
    int height = 0;
    // The expected size is asked of GLFW, so the test holds whatever size the window really got.
    glfwGetWindowSize(window, &width, &height);
    EXPECT_EQ(windowWidth, width);
    EXPECT_EQ(windowHeight, height);
    EXPECT_FLOAT_EQ(projectionAspect, static_cast<float>(width) / static_cast<float>(height));
}

TEST_F(GameSetup, ProjectionFollowsTheClientSizeAtSetupNotTheRequestedOne)
{
    glfwSetWindowSize(window, 800, 600);
    // A resize may take several rounds of events to arrive. The wait ends when either the game's
    // own width or GLFW's reads 800, and after 20 polls at the latest.
    for (int i = 0; i < 20 && windowWidth != 800; ++i) {
        glfwPollEvents();
        int width = 0;
        int height = 0;
        glfwGetWindowSize(window, &width, &height);
        if (width == 800) {
            break;
        }
    }
    restart();
    EXPECT_EQ(windowWidth, 800);
    EXPECT_EQ(windowHeight, 600);
    EXPECT_FLOAT_EQ(projectionAspect, 800.0f / 600.0f);
    glfwSetWindowSize(window, 1024, 768);
    glfwPollEvents();
}

TEST_F(GameSetup, RestartBuildsAFreshGameAndKeepsWhatOutlivesIt)
{
    startGame();
    // The values below are moved off their start values, so each check after the restart can tell
    // a reset from a value left alone: lives go from 0 back to 3, while lastCollectTime stays at
    // 42 and the pause holds.
    DrawObj* collected = currentBasketballs().front();
    collected->getTexture()->transparency = 0.2f;
    collisionDetection = false;
    pauseFor(PauseReason::Player);
    lives = 0;
    basketballsCollected = 5;
    lastCollectTime = 42.0;

    restart();

    EXPECT_EQ(windowTitle(window), "MARROWGATE");
    EXPECT_EQ(lives, 3);
    EXPECT_EQ(basketballsCollected, 0);
    EXPECT_TRUE(collisionDetection);
    EXPECT_FALSE(gameStarted);
    EXPECT_FALSE(gameEnded);
    EXPECT_TRUE(gamePaused);
    EXPECT_DOUBLE_EQ(lastCollectTime, 42.0);
    // The balls are looked up again, because `collected` was taken from the course before the
    // restart.
    for (DrawObj* ball : currentBasketballs()) {
        EXPECT_FLOAT_EQ(ball->getTexture()->transparency, 2.7f);
    }
    EXPECT_EQ(gameWorld->dynamicsWorld->getNumCollisionObjects(), 127 + 2);
    // Paused across the restart: SPACE starts, but nothing moves until P.
    const glm::vec3 start = bodyOrigin(*player);
    startGame();
    stepFrames(5);
    EXPECT_TRUE(gameStarted);
    EXPECT_EQ(bodyOrigin(*player), start);
}

TEST_F(GameSetup, RestartClearsTheCrashCountAndTheWin)
{
    // Collisions stay on: with them off, the life rules of the restart's own
    // frame would clear the count before the restart could.
    startGame();
    // Three hits are below the five that cost a life, so the life rules do not clear the count
    // themselves and the zero must come from the restart.
    crashFrames = 3;
    gameWon = true;
    restart();
    EXPECT_EQ(crashFrames, 0);
    EXPECT_FALSE(gameWon);
}

TEST_F(GameSetup, ResetForgetsTheModelsAndLightsOfTheLastFrame)
{
    stepFrames(2);
    ASSERT_FALSE(renderedModels.empty());
    ASSERT_FALSE(sceneLights.empty());
    // Called directly, with no frame after it, since drawing one would fill both lists again.
    resetGame();
    EXPECT_TRUE(renderedModels.empty());
    EXPECT_TRUE(sceneLights.empty()) << "the first frame of the game would cast a stale shadow";
}

TEST_F(GameSetup, RestartsDoNotLeakThePreviousGame)
{
    restart();
    // The baseline is taken after one restart, so that allocations made only the first time do not
    // count as growth.
    const long afterFirst = heapBytesInUse();
    for (int i = 0; i < 20; ++i) {
        restart();
    }
    const long growth = heapBytesInUse() - afterFirst;
    // A leaked game costs several megabytes; allocator noise stays well below.
    EXPECT_LT(growth, 6L * 1024 * 1024) << "grew by " << growth << " bytes over 20 restarts";
}

}  // namespace
