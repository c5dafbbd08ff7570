#include "scene/rigid_body.h"

#include "scene/draw_obj.h"

#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <btBulletDynamicsCommon.h>

#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace varn::scene {

namespace {

constexpr btScalar dynamicRadius = 1.0f;
constexpr btScalar dynamicMass = 1.0f;

// Only the translation reaches the body: rotation and scale of the model
// matrix stay with the drawing.
btTransform startTransform(const glm::mat4& modelMatrix)
{
    btTransform transform;
    transform.setIdentity();
    transform.setOrigin(btVector3(modelMatrix[3][0], modelMatrix[3][1], modelMatrix[3][2]));
    return transform;
}

// Objects made from one model file have the same triangles in their own
// coordinates, and building the bounding-volume hierarchy over them is the
// slowest part of a course build. It is built once per distinct triangle list
// and kept for the whole run; the shapes only borrow it, so freeing a shape
// leaves it alone.
btOptimizedBvh* sharedHierarchy(const std::vector<glm::vec3>& positions, btStridingMeshInterface& mesh,
                                const btVector3& aabbMin, const btVector3& aabbMax)
{
    struct Hierarchy {
        std::vector<glm::vec3> positions;
        std::unique_ptr<btOptimizedBvh> bvh;
    };
    static std::multimap<std::size_t, Hierarchy> hierarchies;

    const std::string_view bytes(reinterpret_cast<const char*>(positions.data()), positions.size() * sizeof(glm::vec3));
    const std::size_t key = std::hash<std::string_view>{}(bytes);
    const auto range = hierarchies.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second.positions == positions) {
            return it->second.bvh.get();
        }
    }
    auto bvh = std::make_unique<btOptimizedBvh>();
    bvh->build(&mesh, true, aabbMin, aabbMax);
    btOptimizedBvh* built = bvh.get();
    hierarchies.emplace(key, Hierarchy{positions, std::move(bvh)});
    return built;
}

}  // namespace

void DrawObj::createBody()
{
    const btTransform start = startTransform(modelMatrix);
    if (isDynamic) {
        auto* sphere = new btSphereShape(dynamicRadius);
        auto* motionState = new btDefaultMotionState(start, btTransform::getIdentity());
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        sphere->calculateLocalInertia(dynamicMass, inertia);
        const btRigidBody::btRigidBodyConstructionInfo info(dynamicMass, motionState, sphere, inertia);
        rigidBody = new btRigidBody(info);
        rigidBody->setLinearVelocity(btVector3(0.0f, 1.0f, 0.0f));
        rigidBody->setFriction(0.0f);
        return;
    }
    // A model that gave no triangle still gets a body, so every object of a
    // section can be handled alike; its empty shape touches nothing.
    btCollisionShape* shape = createMeshShape();
    if (shape == nullptr) {
        shape = new btEmptyShape();
    }
    auto* motionState = new btDefaultMotionState(start, btTransform::getIdentity());
    const btRigidBody::btRigidBodyConstructionInfo info(0.0f, motionState, shape, btVector3(0.0f, 0.0f, 0.0f));
    rigidBody = new btRigidBody(info);
}

btBvhTriangleMeshShape* DrawObj::createMeshShape()
{
    // Bullet cannot build a hierarchy over no triangles at all.
    if (positions.size() < 3) {
        return nullptr;
    }
    auto* mesh = new btTriangleMesh();
    for (std::size_t i = 0; i + 2 < positions.size(); i += 3) {
        const glm::vec3& a = positions[i];
        const glm::vec3& b = positions[i + 1];
        const glm::vec3& c = positions[i + 2];
        mesh->addTriangle(btVector3(a.x, a.y, a.z), btVector3(b.x, b.y, b.z), btVector3(c.x, c.y, c.z), false);
    }
    auto* shape = new btBvhTriangleMeshShape(mesh, true, false);
    shape->setOptimizedBvh(sharedHierarchy(positions, *mesh, shape->getLocalAabbMin(), shape->getLocalAabbMax()));
    return shape;
}

void destroyBody(DrawObj& object, btDynamicsWorld* world)
{
    btRigidBody* body = object.rigidBody;
    if (body == nullptr) {
        return;
    }
    // A collected basketball has already left the world; everything else is
    // still in it and must leave before its body goes.
    if (world != nullptr && body->getBroadphaseHandle() != nullptr) {
        world->removeRigidBody(body);
    }
    delete body->getMotionState();
    btCollisionShape* shape = body->getCollisionShape();
    btStridingMeshInterface* mesh = nullptr;
    if (shape != nullptr && shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        mesh = static_cast<btBvhTriangleMeshShape*>(shape)->getMeshInterface();
    }
    delete shape;
    delete mesh;
    delete body;
    object.rigidBody = nullptr;
}

}  // namespace varn::scene
