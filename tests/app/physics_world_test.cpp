// The world advances by whole 1/60 s steps, at most one per frame.
#include "app/game_setup.h"
#include "app/physics_world.h"
#include "support/game_fixture.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks how the Bullet world is set up and how far each frame advances it. A tick callback counts
// the internal steps in a shared counter, which the fixtures zero in SetUp, so a test can compare
// steps taken with frames run. One fixture steps a bare GameWorld holding a single falling sphere;
// the other lets the frame loop of a started game do the stepping.
int internalSteps = 0;

void countStep(btDynamicsWorld*, btScalar) { ++internalSteps; }

// The body keeps only pointers to the shape and the motion state. It is declared last and so
// destroyed first, while both still exist.
struct FallingSphere {
    btSphereShape shape{1.0f};
    btDefaultMotionState motion{btTransform(btQuaternion::getIdentity(), btVector3(0.0f, 100.0f, 0.0f))};
    std::unique_ptr<btRigidBody> body;

    FallingSphere()
    {
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        shape.calculateLocalInertia(1.0f, inertia);
        body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1.0f, &motion, &shape, inertia));
    }
};

class PhysicsWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        internalSteps = 0;
        world.dynamicsWorld->setInternalTickCallback(countStep);
        world.dynamicsWorld->addRigidBody(sphere.body.get());
    }
    // The world does not own the body, and the sphere, declared after the world, is destroyed
    // before it. Without this removal the world would hold a dangling pointer while it is torn
    // down.
    void TearDown() override { world.dynamicsWorld->removeRigidBody(sphere.body.get()); }

    GameWorld world;
    FallingSphere sphere;
};

TEST_F(PhysicsWorld, StartsWithTheGameSpeedsAndGravity)
{
    EXPECT_FLOAT_EQ(world.fixedTimeStep, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(world.verticalSpeed, 20.0f);
    EXPECT_FLOAT_EQ(world.forwardSpeed, 15.0f);
    EXPECT_EQ(world.followPoint, glm::vec3(0.0f));
    EXPECT_EQ(world.player, nullptr);
    EXPECT_EQ(world.dynamicsWorld->getGravity(), btVector3(0.0f, -25.0f, 0.0f));
}

TEST_F(PhysicsWorld, ABodyFallsAtTwentyFiveUnitsPerSecondSquared)
{
    for (int i = 0; i < 60; ++i) {
        // The time passed in equals the fixed step, so each call makes exactly one step. Sixty
        // steps of 25/60 each add up to a speed of 25 downwards.
        world.dynamicsWorld->stepSimulation(world.fixedTimeStep, 1, world.fixedTimeStep);
    }
    EXPECT_NEAR(sphere.body->getLinearVelocity().y(), -25.0f, 0.01f);
}

// The game's own frames, stepped by the game update of a running game.
class PhysicsStepsOfTheGame : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        startGame();
        internalSteps = 0;
        gameWorld->dynamicsWorld->setInternalTickCallback(countStep);
    }
};

TEST_F(PhysicsStepsOfTheGame, WholeStepsOfASixtiethAtMostOnePerFrame)
{
    struct Case {
        const char* label;
        double frameSeconds;
        int frames;
        int steps;
    };
    // Time short of a whole step is carried over: two frames of 1/120 s make one step, so ten make
    // five. Time beyond the one allowed step is dropped: 0.5 s holds thirty steps, yet three such
    // frames make three.
    const Case cases[] = {
        {"short frames step every second frame", 1.0 / 120.0, 10, 5},
        {"a sixtieth steps every frame", 1.0 / 60.0, 10, 10},
        {"long frames step once, so the game slows down", 1.0 / 30.0, 10, 10},
        {"a stalled frame still steps once", 0.5, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        internalSteps = 0;
        stepFrames(c.frames, c.frameSeconds);
        EXPECT_EQ(internalSteps, c.steps);
    }
}

}  // namespace
