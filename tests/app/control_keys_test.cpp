// The control keys through the real frame loop, with keys scripted the way
// GLFW's sticky keys report them.
#include "app/entry.h"
#include "app/game_state.h"
#include "app/keys.h"
#include "support/game_fixture.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

namespace {

class ControlKeys : public GameTest {};

TEST_F(ControlKeys, AHeldKeyActsOnceWhenLetGo)
{
    // Four frames with the key down must change nothing; the release is what pauses.
    keys->press(GLFW_KEY_P);
    stepFrames(4);
    EXPECT_FALSE(gamePaused);
    keys->release(GLFW_KEY_P);
    step();
    EXPECT_TRUE(gamePaused);
    // Three more frames are an odd number, so a toggle repeated in each would end unpaused and be
    // caught.
    stepFrames(3);
    EXPECT_TRUE(gamePaused);
}

TEST_F(ControlKeys, ATapBetweenTwoFramesActsOnce)
{
    keys->tap(GLFW_KEY_C);
    step();
    EXPECT_FALSE(collisionDetection);
    stepFrames(3);
    EXPECT_FALSE(collisionDetection);
    keys->tap(GLFW_KEY_C);
    step();
    EXPECT_TRUE(collisionDetection);
}

TEST_F(ControlKeys, SpaceStartsTheGameWhichAdvancesFromTheNextFrame)
{
    // A tap is a press and release between two frames, so one step has to be enough to notice it.
    keys->tap(GLFW_KEY_SPACE);
    step();
    EXPECT_TRUE(gameStarted);
}

TEST_F(ControlKeys, RestartOnlyAfterTheEnd)
{
    // A restart clears the count; while it stays, no new game was built.
    basketballsCollected = 7;
    keys->tap(GLFW_KEY_R);
    step();
    EXPECT_EQ(basketballsCollected, 7) << "R before the start built a new game";
    startGame();
    keys->tap(GLFW_KEY_R);
    step();
    EXPECT_EQ(basketballsCollected, 7) << "R while running built a new game";

    // The end is set by hand, which spares playing a whole game. The restart then leaves the new
    // game waiting for its start.
    gameEnded = true;
    keys->tap(GLFW_KEY_R);
    step();
    EXPECT_EQ(basketballsCollected, 0);
    EXPECT_FALSE(gameStarted);
    EXPECT_FALSE(gameEnded);
}

TEST_F(ControlKeys, AnRTappedWhileRunningIsSpentThenAndDoesNotRestartTheEndedGame)
{
    startGame();
    keys->tap(GLFW_KEY_R);
    // These frames use up the tap while the game still runs. A tap kept for later would restart
    // the game in the three frames after the end.
    stepFrames(2);
    gameEnded = true;
    stepFrames(3);
    EXPECT_TRUE(gameEnded) << "the R of the running game built a new game after the end";
}

TEST_F(ControlKeys, EscapeClosesWhileStillHeld)
{
    // No release follows: unlike P, Escape acts on the press.
    keys->press(GLFW_KEY_ESCAPE);
    step();
    EXPECT_TRUE(glfwWindowShouldClose(window));
}

}  // namespace
