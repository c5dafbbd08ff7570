#pragma once

#include <glm/glm.hpp>

class btDiscreteDynamicsWorld;
class btDbvtBroadphase;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btSequentialImpulseConstraintSolver;
struct GLFWwindow;

namespace varn::scene {
class DrawObj;
}

// The rigid-body world of one game and the values the player control shares
// with it. Owns its Bullet objects; the bodies in it belong to the game.
class GameWorld {
public:
    GameWorld();
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // Moves the camera behind the player (see player_control.cpp).
    void followPlayer();

    float fixedTimeStep = 1.0f / 60.0f;
    glm::vec3 followPoint{0.0f};
    float verticalSpeed = 20.0f;
    float forwardSpeed = 15.0f;
    bool jumpWasHeld = false;  // in the last running frame; a jump sounds when the climb starts
    int stepsTaken = 0;        // by the latest game update; the pad steers per step
    varn::scene::DrawObj* player = nullptr;
    GLFWwindow* window = nullptr;
    btDiscreteDynamicsWorld* dynamicsWorld = nullptr;
    btDbvtBroadphase* broadphase = nullptr;
    btDefaultCollisionConfiguration* collisionConfiguration = nullptr;
    btCollisionDispatcher* dispatcher = nullptr;
    btSequentialImpulseConstraintSolver* solver = nullptr;
};
