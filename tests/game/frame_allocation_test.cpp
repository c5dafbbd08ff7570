// A frame of a running game allocates nothing on the game's thread, on any
// screen: the heap's work belongs to the moments the player causes (a key, a
// new game), not to every frame. Linked with the benchmark's counting
// operator new, which counts this thread alone (the driver's rasteriser and
// the sound mixer allocate on threads of their own) and tells the driver's
// allocations apart: the software rasteriser compiles a shader variant inside
// the draw call that first needs it, whenever in a game that is.
//
// The first frames of a screen may build what the later ones reuse (scratch
// lists that grow to the near sections, the text of a line that changed), so
// every screen gets a few frames before it is counted. A frame that
// allocates prints where its first allocations came from.
#include "app/game_setup.h"
#include "app/game_state.h"
#include "heap_counter.h"
#include "level/course_builder.h"
#include "level/level.h"
#include "render/hud_lines.h"
#include "replays/replay_viewer.h"
#include "replays/table_view.h"
#include "scene/draw_obj.h"
#include "support/body_placement.h"
#include "support/headway_pilot.h"
#include "support/replay_steps.h"
#include "support/test_level.h"

#include <GLFW/glfw3.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>

namespace {

using varn::scene::DrawObj;

// Enough for a screen to fill its caches: the frame that shows it first, the
// one after it (a key's action lands after the draw), and one to spare.
constexpr int warmUpFrames = 3;
constexpr int countedFrames = 20;

class FrameAllocations : public ReplayGameTest {
protected:
    void SetUp() override
    {
        ReplayGameTest::SetUp();
        traceHeapAllocations(true);
    }

    void TearDown() override
    {
        countHeap(false);
        traceHeapAllocations(false);
        ReplayGameTest::TearDown();
    }

    // After the warm-up, `frames` frames of `screen` with no allocation;
    // `beforeFrame` gives each frame its input.
    void expectNoAllocations(const std::string& screen, int frames = countedFrames,
                             const std::function<void()>& beforeFrame = {})
    {
        for (int i = 0; i < warmUpFrames + frames; ++i) {
            if (beforeFrame) {
                beforeFrame();
            }
            resetHeapCount();
            countHeap(true);
            step();
            countHeap(false);
            const HeapCount made = heapCount();
            if (i >= warmUpFrames && made.ours > 0) {
                ADD_FAILURE() << screen << ": frame " << i + 1 << " allocated " << made.ours
                              << " times; the first of them from:";
                printHeapTraces(STDERR_FILENO);
                return;
            }
        }
    }

    void stepUntilTheEnd()
    {
        for (int i = 0; i < 30 && !gameEnded; ++i) {
            step();
        }
        ASSERT_TRUE(gameEnded);
    }

    // The pilot flies a running game straight on, collisions or not.
    std::function<void()> flying(HeadwayPilot& pilot)
    {
        return [&pilot] { pilot.fly(bodyOrigin(*player).z); };
    }

    // The first basketball ahead of the player that is still there to collect.
    DrawObj* nextBasketball() const
    {
        const float z = bodyOrigin(*player).z;
        DrawObj* next = nullptr;
        for (DrawObj* ball : currentBasketballs()) {
            const float ballZ = ball->modelMatrix[3][2];
            if (ball->rigidBody->isInWorld() && ballZ < z - 10.0f && (next == nullptr || ballZ > next->modelMatrix[3][2])) {
                next = ball;
            }
        }
        return next;
    }
};

TEST_F(FrameAllocations, TheScreensOfAGameFromTheTitleToBothEndsAllocateNothing)
{
    expectNoAllocations("title screen");

    keys->tap(GLFW_KEY_C);
    startGame();
    HeadwayPilot pilot(*keys);
    // Long enough to pass several sections: the near ones change on the way.
    expectNoAllocations("running", 240, flying(pilot));

    keys->tap(GLFW_KEY_F1);
    expectNoAllocations("running with the help block", countedFrames, flying(pilot));
    keys->tap(GLFW_KEY_F1);
    step();

    keys->tap(GLFW_KEY_P);
    expectNoAllocations("paused");
    keys->tap(GLFW_KEY_P);
    step();

    // A life lost: the crash notice shakes for half a second (30 frames).
    collisionDetection = true;
    crashFrames = 5;
    expectNoAllocations("crash notice", countedFrames, flying(pilot));
    EXPECT_EQ(lives, 2);
    EXPECT_LT(frameTime - lastCrashTime, 0.5) << "the notice was over before the last frame counted";
    collisionDetection = false;

    DrawObj* ball = nextBasketball();
    ASSERT_NE(ball, nullptr);
    placePlayer(glm::vec3(ball->modelMatrix[3]) + glm::vec3(0.0f, 0.0f, 1.5f));
    const int collected = basketballsCollected;
    expectNoAllocations("basketball notice", countedFrames, flying(pilot));
    EXPECT_EQ(basketballsCollected, collected + 1);
    EXPECT_LT(frameTime - lastCollectTime, 1.0);

    showNotice("Screenshot: marrowgate-2026-12-17-15-32-00.png", 3.0);
    expectNoAllocations("a notice", countedFrames, flying(pilot));

    // The frame a game ends in keeps its score and replay: that is the
    // player's doing, once a game. The end screen's frames after it are counted.
    keys->release(GLFW_KEY_SPACE);
    placePlayer(glm::vec3(0.0f, 5.0f, static_cast<float>(currentLevel->getLength() + 8) + 0.6f));
    stepUntilTheEnd();
    ASSERT_TRUE(gameWon);
    expectNoAllocations("end screen, won");

    keys->tap(GLFW_KEY_R);
    step();
    startGame();
    collisionDetection = true;
    lives = 0;
    crashFrames = 5;
    stepUntilTheEnd();
    ASSERT_FALSE(gameWon);
    expectNoAllocations("end screen, game over");
}

TEST_F(FrameAllocations, TheTableOfRunsAndAReplayWithItsLabelAllocateNothing)
{
    // A run long enough that its replay is still playing when counted; the
    // jump to the end is no input, so the replay goes on past it.
    keys->tap(GLFW_KEY_C);
    startGame();
    stepFrames(60);
    placePlayer(glm::vec3(0.0f, 5.0f, static_cast<float>(currentLevel->getLength() + 8) + 0.6f));
    stepUntilTheEnd();
    ASSERT_TRUE(gameWon);
    const std::string replay = newReplay({});
    keys->tap(GLFW_KEY_R);
    step();

    keys->tap(GLFW_KEY_TAB);
    expectNoAllocations("table of runs");
    ASSERT_TRUE(tableViewShown());

    chooseRow(replay);
    keys->tap(GLFW_KEY_ENTER);
    expectNoAllocations("replay");
    EXPECT_EQ(replayProgress().phase, ReplayPhase::Playing);
}

}  // namespace
