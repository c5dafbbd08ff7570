#include "app/physics_world.h"

#include <btBulletDynamicsCommon.h>

GameWorld::GameWorld()
{
    fixedTimeStep = 1.0f / 60.0f;
    followPoint = glm::vec3(0.0f);
    broadphase = new btDbvtBroadphase();
    collisionConfiguration = new btDefaultCollisionConfiguration(btDefaultCollisionConstructionInfo());
    dispatcher = new btCollisionDispatcher(collisionConfiguration);
    solver = new btSequentialImpulseConstraintSolver();
    dynamicsWorld = new btDiscreteDynamicsWorld(dispatcher, broadphase, solver, collisionConfiguration);
    dynamicsWorld->setGravity(btVector3(0.0f, -25.0f, 0.0f));
    verticalSpeed = 20.0f;
    forwardSpeed = 15.0f;
}

// Bullet's usual order: the world first, its parts after it. The bodies must
// already be gone (the game frees them before its world).
GameWorld::~GameWorld()
{
    delete dynamicsWorld;
    delete solver;
    delete dispatcher;
    delete collisionConfiguration;
    delete broadphase;
}
