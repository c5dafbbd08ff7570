/*
 * Checks the Bullet bodies that DrawObj creates for static and dynamic objects, how update carries
 * a body's pose into the model matrix, and how destroyBody removes a body. The fixture turns an
 * OBJ text into an object with a body, but each test adds the body to the physics world itself
 * when it needs simulation. Bodies move only while the world is stepped, and an object's matrix
 * follows only when update is called. At the end the fixture destroys the bodies while the world
 * they may belong to still exists.
 */
#include "scene/rigid_body.h"

#include "app/game_setup.h"
#include "render/shader_program.h"
#include "scene/draw_obj.h"
#include "support/gl_fixture.h"
#include "support/temp_dir.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <memory>
#include <string>

using varn::scene::DrawObj;
using varn::scene::destroyBody;

namespace {

// A 2 x 2 floor in the xz plane around the origin, as two triangles.
const char* const floorTile = R"(v -1 0 -1
v -1 0 1
v 1 0 1
v 1 0 -1
f 1 2 3
f 1 3 4
)";

// A point but no face, so there is no triangle from which to build a mesh shape.
const char* const onlyPoints = R"(v 0 0 0
p 1
)";

// The game's physics: a discrete world with gravity -25 and a 60 Hz step.
struct World {
    // The order of these members matters: the dispatcher takes the configuration's address, and
    // the world takes those of all four. Being last, the world is also destroyed first, while the
    // parts it points to still exist.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};

    World() { dynamics.setGravity(btVector3(0, -25, 0)); }
    // The time passed in equals the fixed step, so each call advances exactly one step and count /
    // 60 is the simulated time in seconds: 120 steps are 2 seconds.
    void step(int count)
    {
        for (int i = 0; i < count; ++i) {
            dynamics.stepSimulation(1.0f / 60.0f, 1, 1.0f / 60.0f);
        }
    }
};

class RigidBodyTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        // The program pointer is global, so the old value is kept and put back in TearDown;
        // otherwise it would point to a program that dies with this fixture.
        savedScene = normalsProgram;
        scene = std::make_unique<ShaderProgram>("../Shader/normals.vert", "../Shader/normals.frag", "");
        normalsProgram = scene.get();
    }
    void TearDown() override
    {
        // This also covers bodies a test has already destroyed: their pointer is null by then, and
        // destroyBody accepts that.
        for (auto& object : objects) {
            destroyBody(*object, &world.dynamics);
        }
        normalsProgram = savedScene;
    }

    // Numbering the files by the object count (model0.obj, model1.obj) keeps several models apart
    // in one directory. The returned reference stays valid when later calls grow the vector, since
    // only the unique_ptrs move, not the objects.
    DrawObj& make(const char* objText, const glm::mat4& matrix, bool dynamic)
    {
        const std::string path = dir.write("model" + std::to_string(objects.size()) + ".obj", objText);
        ::testing::internal::CaptureStdout();
        objects.push_back(std::make_unique<DrawObj>(matrix, path.c_str(), nullptr, dynamic, false));
        ::testing::internal::GetCapturedStdout();
        objects.back()->createBody();
        return *objects.back();
    }

    TempDir dir;
    World world;
    std::vector<std::unique_ptr<DrawObj>> objects;
    std::unique_ptr<ShaderProgram> scene;
    ShaderProgram* savedScene = nullptr;
};

// Compares without tolerance, so even a slight rotation left in the basis fails.
void expectIdentityBasis(const btTransform& transform)
{
    const btMatrix3x3& basis = transform.getBasis();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(basis[r][c], r == c ? 1.0f : 0.0f) << "[" << r << "][" << c << "]";
        }
    }
}

TEST_F(RigidBodyTest, StaticMeshSitsAtTheTranslationUnrotated)
{
    // The rotation is applied on the right, so it leaves the translation column at (2, 0, -40).
    glm::mat4 pose = glm::translate(glm::mat4(1.0f), glm::vec3(2, 0, -40));
    pose = glm::rotate(pose, 0.7f, glm::vec3(0, 1, 0));
    DrawObj& tile = make(floorTile, pose, false);
    btRigidBody* body = tile.rigidBody;
    ASSERT_NE(body, nullptr);
    // Bullet gives a body its broadphase handle when it is added to a world, so null shows that
    // createBody has not done so.
    EXPECT_EQ(body->getBroadphaseHandle(), nullptr) << "adding it to a world is the caller's job";

    btTransform start;
    body->getMotionState()->getWorldTransform(start);
    EXPECT_EQ(start.getOrigin(), btVector3(2, 0, -40));
    expectIdentityBasis(start);
    expectIdentityBasis(body->getWorldTransform());
    EXPECT_TRUE(body->isStaticObject());
    EXPECT_EQ(body->getInvMass(), 0.0f);
    EXPECT_FLOAT_EQ(body->getFriction(), 0.5f);
    EXPECT_EQ(body->getRestitution(), 0.0f);

    // The type must be established before the cast below, which does no check of its own.
    ASSERT_EQ(body->getCollisionShape()->getShapeType(), TRIANGLE_MESH_SHAPE_PROXYTYPE);
    auto* shape = static_cast<btBvhTriangleMeshShape*>(body->getCollisionShape());
    ASSERT_NE(shape->getOptimizedBvh(), nullptr) << "the hierarchy is built with the shape";
    EXPECT_TRUE(shape->usesQuantizedAabbCompression());
    auto* mesh = static_cast<btTriangleMesh*>(shape->getMeshInterface());
    // Corners are not shared, so three positions make a triangle: 6 / 3 = 2 for the tile.
    EXPECT_EQ(mesh->getNumTriangles(), static_cast<int>(tile.positions.size() / 3));
    // The vertices stay in model space: neither the translation nor the
    // rotation of the model matrix is baked into them.
    btVector3 aabbMin;
    btVector3 aabbMax;
    shape->getAabb(btTransform::getIdentity(), aabbMin, aabbMax);
    // With the rotation baked in, the half extent would grow to cos 0.7 + sin 0.7, about 1.41;
    // with the translation alone, the smallest x would be 1.
    EXPECT_NEAR(aabbMin.x(), -1.0f, 1e-4f);
    EXPECT_NEAR(aabbMax.z(), 1.0f, 1e-4f);
}

TEST_F(RigidBodyTest, DynamicSphereOfRadiusOneRisesWithoutFriction)
{
    const glm::mat4 pose = glm::rotate(glm::mat4(1.0f), 1.0f, glm::vec3(0, 0, 1));
    // The model is the flat tile, yet the body is expected to be a unit sphere: a dynamic object's
    // shape does not follow its mesh. Nor does the body take over the pose's rotation of one
    // radian.
    DrawObj& cap = make(floorTile, pose, true);
    btRigidBody* body = cap.rigidBody;
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->getCollisionShape()->getShapeType(), SPHERE_SHAPE_PROXYTYPE);
    EXPECT_EQ(static_cast<btSphereShape*>(body->getCollisionShape())->getRadius(), 1.0f);
    EXPECT_EQ(body->getInvMass(), 1.0f);
    // For a solid sphere this is 2/5 x mass x radius squared, so 0.4 x 1 x 1.
    EXPECT_NEAR(body->getLocalInertia().x(), 0.4f, 1e-6f) << "a solid sphere's inertia for mass 1";
    EXPECT_EQ(body->getFriction(), 0.0f);
    EXPECT_EQ(body->getRestitution(), 0.0f);
    EXPECT_EQ(body->getLinearVelocity(), btVector3(0, 1, 0));
    EXPECT_EQ(body->getWorldTransform().getOrigin(), btVector3(0, 0, 0));
    expectIdentityBasis(body->getWorldTransform());
}

TEST_F(RigidBodyTest, ASphereLandsOnTheTileOnlyWhereTheTileIs)
{
    DrawObj& tile = make(floorTile, glm::translate(glm::mat4(1.0f), glm::vec3(2, 0, -40)), false);
    DrawObj& over = make(floorTile, glm::translate(glm::mat4(1.0f), glm::vec3(2, 3, -40)), true);
    // The tile covers x from 1 to 3. This sphere reaches only to -1.5 + 1 = -0.5, while the other
    // hangs over the tile's middle.
    DrawObj& beside = make(floorTile, glm::translate(glm::mat4(1.0f), glm::vec3(-1.5f, 3, -40)), true);
    for (DrawObj* object : {&tile, &over, &beside}) {
        world.dynamics.addRigidBody(object->rigidBody);
    }
    // In 2 seconds a free sphere starting at height 3 with upward speed 1 drops to about 3 + 2 -
    // 50 = -45. The one over the tile stops with its centre one radius above y = 0.
    world.step(120);

    over.update(1.0f / 60.0f);
    beside.update(1.0f / 60.0f);
    EXPECT_NEAR(over.modelMatrix[3][1], 1.0f, 0.05f) << "resting on the tile";
    EXPECT_LT(beside.modelMatrix[3][1], -5.0f) << "fell past it";
    EXPECT_NEAR(over.modelMatrix[3][0], 2.0f, 1e-3f);
    EXPECT_NEAR(over.modelMatrix[3][2], -40.0f, 1e-3f);
}

TEST_F(RigidBodyTest, UpdateCopiesTheBodysWholeTransform)
{
    DrawObj& ball = make(floorTile, glm::mat4(1.0f), true);
    btTransform moved;
    moved.setIdentity();
    moved.setOrigin(btVector3(4, 5, -6));
    moved.setRotation(btQuaternion(btVector3(0, 1, 0), 0.5f));
    // The pose goes into the motion state alone and no step follows, so the body's own transform
    // stays at the origin. The checks below pass only if update reads the motion state.
    ball.rigidBody->getMotionState()->setWorldTransform(moved);

    ball.update(0.0f);

    const glm::mat4 expected =
        glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(4, 5, -6)), 0.5f, glm::vec3(0, 1, 0));
    // GLM indexes the column first, so column 3 holds the translation and columns 0 to 2 the
    // rotation.
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_NEAR(ball.modelMatrix[c][r], expected[c][r], 1e-6f) << "[" << c << "][" << r << "]";
        }
    }
    EXPECT_EQ(ball.boundingBox.transform, ball.modelMatrix);
}

TEST_F(RigidBodyTest, AnObjectWithoutTrianglesGetsABodyThatTouchesNothing)
{
    DrawObj& empty = make(onlyPoints, glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -10)), false);
    ASSERT_NE(empty.rigidBody, nullptr);
    EXPECT_EQ(empty.createMeshShape(), nullptr);
    // The sphere starts half a unit above the empty object's origin, so with radius 1 it already
    // overlaps that point. After 30 steps, half a second, free fall takes it to about y = -2.
    DrawObj& ball = make(floorTile, glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.5f, -10)), true);
    world.dynamics.addRigidBody(empty.rigidBody);
    world.dynamics.addRigidBody(ball.rigidBody);
    world.step(30);
    btTransform where;
    ball.rigidBody->getMotionState()->getWorldTransform(where);
    EXPECT_LT(where.getOrigin().y(), 0.0f) << "fell through";
}

TEST_F(RigidBodyTest, DestroyBodyLeavesTheWorldWhetherOrNotItWasStillIn)
{
    // The three bodies cover the states destroyBody can meet: still in the world, already removed
    // from it, and never added, where the world argument may be null. The last is dynamic, so a
    // sphere shape is torn down as well as mesh shapes.
    DrawObj& inWorld = make(floorTile, glm::mat4(1.0f), false);
    DrawObj& collected = make(floorTile, glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -5)), false);
    DrawObj& neverAdded = make(floorTile, glm::mat4(1.0f), true);
    world.dynamics.addRigidBody(inWorld.rigidBody);
    world.dynamics.addRigidBody(collected.rigidBody);
    world.dynamics.removeRigidBody(collected.rigidBody);  // as a collected basketball is
    ASSERT_EQ(world.dynamics.getNumCollisionObjects(), 1);

    destroyBody(inWorld, &world.dynamics);
    destroyBody(collected, &world.dynamics);
    destroyBody(neverAdded, nullptr);

    EXPECT_EQ(world.dynamics.getNumCollisionObjects(), 0);
    EXPECT_EQ(inWorld.rigidBody, nullptr);
    EXPECT_EQ(collected.rigidBody, nullptr);
    EXPECT_EQ(neverAdded.rigidBody, nullptr);
    destroyBody(inWorld, &world.dynamics);  // a second time: nothing left to free
    // Stepping once more would touch freed memory if the world still held a pointer to one of the
    // destroyed bodies.
    world.step(2);
}

}  // namespace
