// The generated course models in the game's own physics world: spheres driven
// with the velocities the player control sets every frame keep their speed and
// line on the floor, run into a water gap and climb out over the ramp, jump
// the gap cleanly, and pass a barrel in the lane beside it.

#include "app/game_rules.h"
#include "app/physics_world.h"
#include "app/player_control.h"
#include "render/texture.h"
#include "scene/draw_obj.h"
#include "scene/rigid_body.h"

#include "support/body_placement.h"
#include "support/gl_fixture.h"

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using varn::scene::DrawObj;

namespace {

constexpr float waterLevel = -1.5f;  // where the water model lies (the extents test pins it)

class CourseModelsInThePhysicsWorld : public GlTest {
protected:
    void TearDown() override
    {
        for (const auto& object : objects) {
            varn::scene::destroyBody(*object, world.dynamicsWorld);
        }
    }

    // A course model where the section builder puts it (identity), with its static mesh body.
    DrawObj* addStatic(const char* model) { return add(glm::mat4(1.0f), model, false); }

    // The player: the cat model with its dynamic sphere of radius 1.
    DrawObj* addPlayer(glm::vec3 start) { return add(glm::translate(glm::mat4(1.0f), start), "../Models/cat_.obj", true); }


    // The velocity the player control sets in a running frame, with or without jump held.
    void steer(DrawObj& player, bool jumping) const
    {
        const float forward = world.forwardSpeed * (jumping ? jumpForwardFactor : 1.0f);
        const float vertical = jumping ? world.verticalSpeed : -world.verticalSpeed;
        player.rigidBody->setLinearVelocity(btVector3(0.0f, vertical, -forward));
        player.rigidBody->activate(true);
    }

    // One frame: every player is steered, then the world takes its one step.
    void frame(const std::vector<DrawObj*>& players, bool jumping = false)
    {
        for (DrawObj* player : players) {
            steer(*player, jumping);
        }
        world.dynamicsWorld->stepSimulation(world.fixedTimeStep, 1, world.fixedTimeStep);
    }

    // A penetrating contact between the two bodies in this step.
    bool touching(const DrawObj& a, const DrawObj& b) const
    {
        btDispatcher* dispatcher = world.dynamicsWorld->getDispatcher();
        for (int m = 0; m < dispatcher->getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
            const bool pair = (manifold->getBody0() == a.rigidBody && manifold->getBody1() == b.rigidBody) ||
                              (manifold->getBody0() == b.rigidBody && manifold->getBody1() == a.rigidBody);
            for (int p = 0; pair && p < manifold->getNumContacts(); ++p) {
                if (manifold->getContactPoint(p).getDistance() < 0.0f) return true;
            }
        }
        return false;
    }

    GameWorld world;

private:
    DrawObj* add(const glm::mat4& matrix, const char* model, bool dynamic)
    {
        textures.push_back(std::make_unique<Texture>("../Textures/ground.jpg", 1.0f));
        objects.push_back(std::make_unique<DrawObj>(matrix, model, textures.back().get(), dynamic, !dynamic));
        objects.back()->createBody();
        world.dynamicsWorld->addRigidBody(objects.back()->rigidBody);
        return objects.back().get();
    }

    std::vector<std::unique_ptr<Texture>> textures;
    std::vector<std::unique_ptr<DrawObj>> objects;
};

}  // namespace

TEST_F(CourseModelsInThePhysicsWorld, RunnersKeepTheirSpeedAndTheirLineOnTheFloor)
{
    addStatic("../Models/section_ground.obj");
    const std::vector<float> lanes = {-4.7f, -2.3f, 0.1f, 2.5f, 4.9f};  // more than a sphere apart
    std::vector<DrawObj*> players;
    for (const float x : lanes) {
        players.push_back(addPlayer({x, 1.0f, -0.5f}));
    }
    for (int i = 0; i < 60; ++i) {
        frame(players);
    }
    for (std::size_t i = 0; i < players.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "lane x = " << lanes[i]);
        const glm::vec3 at = bodyOrigin(*players[i]);
        EXPECT_GT(-0.5f - at.z, 0.95f * world.forwardSpeed) << "slowed down";
        EXPECT_LT(std::abs(at.x - lanes[i]), 0.3f) << "pushed off its line";
        EXPECT_NEAR(at.y, 1.0f, 0.25f) << "left the floor";
    }
}

TEST_F(CourseModelsInThePhysicsWorld, ARunnerDropsOntoTheWaterAndClimbsTheRampOut)
{
    addStatic("../Models/section_ground_gap.obj");
    const DrawObj* water = addStatic("../Models/section_ground_gap_watergap.obj");
    DrawObj* player = addPlayer({0.0f, 1.0f, -0.5f});

    float lowest = 1.0f;
    bool touchedWater = false;
    bool out = false;
    for (int i = 0; i < 90 && !out; ++i) {
        frame({player});
        const glm::vec3 at = bodyOrigin(*player);
        lowest = std::min(lowest, at.y);
        touchedWater = touchedWater || touching(*player, *water);
        out = at.z < -14.0f && std::abs(at.y - 1.0f) < 0.1f;
    }
    EXPECT_TRUE(touchedWater);
    EXPECT_GT(lowest, waterLevel + 0.8f) << "sank through the water";
    EXPECT_TRUE(out) << "stuck at z " << bodyOrigin(*player).z << ", y " << bodyOrigin(*player).y;
}

TEST_F(CourseModelsInThePhysicsWorld, AHeldJumpCrossesTheGapWellAboveTheWaterAndBelowTheLimit)
{
    addStatic("../Models/section_ground_gap.obj");
    const DrawObj* water = addStatic("../Models/section_ground_gap_watergap.obj");
    DrawObj* player = addPlayer({0.0f, 1.0f, -0.5f});
    float highest = 0.0f;
    bool out = false;
    for (int i = 0; i < 90 && !out; ++i) {
        // Jump is held from a little before the near edge until over the far end of the water.
        const float z = bodyOrigin(*player).z;
        frame({player}, z < -2.5f && z > -9.0f);
        ASSERT_FALSE(touching(*player, *water)) << "at z " << bodyOrigin(*player).z;
        highest = std::max(highest, bodyOrigin(*player).y);
        out = bodyOrigin(*player).z < -14.0f && std::abs(bodyOrigin(*player).y - 1.0f) < 0.1f;
    }
    EXPECT_TRUE(out) << "did not land on the far floor";
    EXPECT_LT(highest, heightLimit);
}

TEST_F(CourseModelsInThePhysicsWorld, TheLaneBesideABarrelIsFreeAndRunningStraightIntoItIsACrash)
{
    addStatic("../Models/section_ground.obj");
    const DrawObj* barrel = addStatic("../Models/fass_mitte.obj");
    DrawObj* inLane = addPlayer({-3.5f, 1.0f, -0.5f});
    DrawObj* straight = addPlayer({0.0f, 1.0f, -0.5f});
    int laneContacts = 0;
    int barrelContacts = 0;
    for (int i = 0; i < 60; ++i) {
        frame({inLane, straight});
        laneContacts += touching(*inLane, *barrel) ? 1 : 0;
        barrelContacts += touching(*straight, *barrel) ? 1 : 0;
    }
    EXPECT_EQ(laneContacts, 0);
    EXPECT_LT(bodyOrigin(*inLane).z, -14.0f);
    // Five frames of contact cost a life.
    EXPECT_GE(barrelContacts, 5);
}
