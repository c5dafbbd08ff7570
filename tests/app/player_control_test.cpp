// Steering with the mouse, running and jumping, and the camera behind the
// player, through the real frame loop with scripted mouse and keys.
#include "app/camera.h"
#include "app/game_setup.h"
#include "app/game_state.h"
#include "app/physics_world.h"
#include "scene/draw_obj.h"
#include "support/body_placement.h"
#include "support/game_fixture.h"

#include <GLFW/glfw3.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr double frame = 1.0 / 60.0;

glm::vec3 velocity()
{
    const btVector3& v = player->rigidBody->getLinearVelocity();
    return {v.x(), v.y(), v.z()};
}

void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class PlayerControl : public GameTest {};

TEST_F(PlayerControl, MouseMotionSteersWithinTheRangeAndTheRunKeepsTheSteering)
{
    startGame();
    struct Row {
        float yaw;
        double motion;
        float expectedYaw;
    };
    const std::vector<Row> rows{
        {1.1f, 30.0, 1.1f},      // 1.22 would leave the range: the whole motion is dropped
        {1.1f, 20.0, 1.18f},     // 1.18 is inside it
        {-1.1f, -30.0, -1.1f},
        {-1.1f, -20.0, -1.18f},
        {0.0f, 300.0, 0.0f},     // exactly 1.2 is already outside
        {0.0f, 299.0, 1.196f},
        {0.5f, -100.0, 0.1f},
        {0.3f, 0.0, 0.3f},       // no motion: the steering stays as it was
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "yaw " << row.yaw << ", motion " << row.motion);
        cameraYaw = row.yaw;
        keys->moveCursor(row.motion, 7.0);
        step();
        EXPECT_NEAR(cameraYaw, row.expectedYaw, 1e-6f);
        EXPECT_EQ(keys->cursorX, 0.0);
        EXPECT_EQ(keys->cursorY, 0.0);
        expectNear(velocity(), glm::vec3(35.0f * row.expectedYaw, -20.0f, -15.0f));
        // The eye follows the body wherever the steering took it.
        const glm::vec3 body = bodyOrigin(*player);
        EXPECT_FLOAT_EQ(cameraPosition.x, body.x);
        EXPECT_NEAR(cameraPosition.z, body.z + 6.5f, 1e-4f);
    }
}

TEST_F(PlayerControl, HoldingJumpClimbsEveryFrameUntilLetGo)
{
    startGame();
    struct Row {
        const char* name;
        std::function<void(ScriptedInput&)> hold;
        std::function<void(ScriptedInput&)> letGo;
    };
    const std::vector<Row> rows{
        {"space", [](ScriptedInput& in) { in.press(GLFW_KEY_SPACE); },
         [](ScriptedInput& in) { in.release(GLFW_KEY_SPACE); }},
        {"left button", [](ScriptedInput& in) { in.pressButton(GLFW_MOUSE_BUTTON_LEFT); },
         [](ScriptedInput& in) { in.releaseButton(GLFW_MOUSE_BUTTON_LEFT); }},
    };
    float startZ = -2.0f;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // In the air, so that no push from the floor mixes in.
        placeBody(*player, glm::vec3(0.0f, 2.0f, startZ));
        startZ -= 4.0f;
        cameraYaw = 0.2f;
        row.hold(*keys);
        // The first frame still runs the step with the old velocity, and the
        // place the game reads trails the body by one step.
        stepFrames(2);
        for (int i = 0; i < 18; ++i) {  // stays below the height limit
            expectNear(velocity(), glm::vec3(7.0f, 20.0f, -22.5f));
            const glm::vec3 before = bodyOrigin(*player);
            step();
            const glm::vec3 climbed = bodyOrigin(*player) - before;
            // Every step starts again from 20 upwards, so gravity takes only
            // one step's share off it.
            EXPECT_NEAR(climbed.y, (20.0 - 25.0 * frame) * frame, 1e-4);
            EXPECT_NEAR(climbed.z, -22.5 * frame, 1e-4);
        }
        row.letGo(*keys);
        step();  // the press sticks for one more reading
        step();
        expectNear(velocity(), glm::vec3(7.0f, -20.0f, -15.0f));
    }
}

TEST_F(PlayerControl, TheEyeStaysBehindThePlayerAtAFixedHeightWhileItRunsOnTheFloor)
{
    struct Row {
        float playerY;
        float eyeY;
    };
    const std::vector<Row> rows{
        {1.0f, 3.5f}, {1.4f, 3.9f}, {0.4f, 2.9f},
        {0.5f, 3.5f}, {1.3f, 3.5f},  // both ends of the band count as on the floor
        {1.31f, 3.81f}, {6.0f, 8.5f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "player y " << row.playerY);
        const glm::vec3 origin(-2.5f, row.playerY, -40.0f);
        placeBody(*player, origin);
        gameWorld->followPlayer();
        expectNear(cameraPosition, glm::vec3(-2.5f, row.eyeY, -33.5f), 1e-5f);
        expectNear(gameWorld->followPoint, glm::vec3(-2.5f, row.playerY + 1.0f, -35.0f), 1e-5f);
    }
}

TEST_F(PlayerControl, MouseMotionDuringAPauseArrivesWholeInTheFirstRunningFrame)
{
    startGame();
    const auto pause = [this] {
        keys->tap(GLFW_KEY_P);
        step();
    };
    pause();
    ASSERT_TRUE(gamePaused);
    const glm::vec3 eye = cameraPosition;
    for (int i = 0; i < 5; ++i) {
        keys->moveCursor(10.0, 0.0);
        step();
    }
    EXPECT_EQ(cameraYaw, 0.0f);
    EXPECT_EQ(cameraPosition, eye);
    EXPECT_EQ(keys->cursorX, 50.0);

    pause();  // lets go of the pause after this frame's update was skipped
    ASSERT_FALSE(gamePaused);
    EXPECT_EQ(cameraYaw, 0.0f);
    step();
    EXPECT_FLOAT_EQ(cameraYaw, 0.2f);

    // A motion that would take the steering out of range goes as a whole.
    pause();
    keys->moveCursor(200.0, 0.0);
    step();
    keys->moveCursor(150.0, 0.0);
    pause();
    step();
    EXPECT_FLOAT_EQ(cameraYaw, 0.2f);
    EXPECT_EQ(keys->cursorX, 0.0);
}

}  // namespace
