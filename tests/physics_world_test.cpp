// The world advances by whole 1/60 s steps, at most one per frame.
#include "app/physics_world.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives a GameWorld with chosen frame lengths and counts the physics steps Bullet really takes.
// Bullet calls countStep once per internal step, and the fixture sets the count back to zero
// before each test. The tests compare that count, or a falling body's speed, with the frames they
// asked for.
int internalSteps = 0;

void countStep(btDynamicsWorld*, btScalar) { ++internalSteps; }

struct FallingSphere {
    btSphereShape shape{1.0f};
    btDefaultMotionState motion{btTransform(btQuaternion::getIdentity(), btVector3(0.0f, 100.0f, 0.0f))};
    // Declared last so that the body is destroyed before the shape and motion state it points to.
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
    // The sphere is destroyed before the world, so its body has to leave the world first.
    void TearDown() override { world.dynamicsWorld->removeRigidBody(sphere.body.get()); }

    void frames(int count, float seconds)
    {
        for (int i = 0; i < count; ++i) {
            world.dynamicsWorld->stepSimulation(seconds, 1, world.fixedTimeStep);
        }
    }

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

TEST_F(PhysicsWorld, ShortFramesStepEverySecondFrame)
{
    frames(1, 1.0f / 120.0f);
    EXPECT_EQ(internalSteps, 0);
    frames(1, 1.0f / 120.0f);
    EXPECT_EQ(internalSteps, 1);
    // Two 1/120 s frames fill one step, so eight more add four to the one already counted.
    frames(8, 1.0f / 120.0f);
    EXPECT_EQ(internalSteps, 5);
}

TEST_F(PhysicsWorld, LongFramesStepOncePerFrameSoTheGameSlowsDown)
{
    // Each frame brings two steps' worth of time, and the limit of one drops the surplus.
    frames(10, 1.0f / 30.0f);
    EXPECT_EQ(internalSteps, 10);
}

TEST_F(PhysicsWorld, ABodyFallsAtTwentyFiveUnitsPerSecondSquared)
{
    frames(60, 1.0f / 60.0f);
    // 60 steps each add 25/60, which makes 25.
    EXPECT_NEAR(sphere.body->getLinearVelocity().y(), -25.0f, 0.01f);
}

}  // namespace
