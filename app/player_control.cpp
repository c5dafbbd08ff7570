#include "app/player_control.h"

#include "app/camera.h"
#include "app/game_setup.h"
#include "app/game_sound.h"
#include "app/input.h"
#include "app/physics_world.h"
#include "scene/draw_obj.h"

#include <GLFW/glfw3.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float steeringLimit = 1.2f;
constexpr float sidewaysSpeedPerYaw = 35.0f;

// A turn that would take the steering out of range is dropped whole, not
// clamped. Mouse and pad both turn through here, so neither takes the cat out
// of the lanes further than the other.
void turnBy(double change)
{
    const auto candidate = static_cast<float>(change + cameraYaw);
    if (candidate > -steeringLimit && candidate < steeringLimit) {
        cameraYaw = candidate;
    }
}

void steer(double cursorX) { turnBy(cursorX * runSteering().mouseSteeringPerPixel); }

// The stick turns by a rate, and only with the physics steps: a slow machine
// takes fewer steps per second, and the cat then moves sideways no faster
// than it moves forward.
void steerWithPad(const PadState& pad)
{
    const float change = padSteering(pad) * padSteeringRate * gameWorld->fixedTimeStep;
    for (int step = 0; step < gameWorld->stepsTaken; ++step) {
        turnBy(change);
    }
}

bool jumpHeld(const PadState& pad)
{
    const bool space = input().getKey(GLFW_KEY_SPACE) == GLFW_PRESS;
    const bool button = input().getMouseButton(GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS;
    return space || button || (pad.connected && pad.south);
}

}  // namespace

float padSteering(const PadState& pad)
{
    if (!pad.connected) {
        return 0.0f;
    }
    if (pad.dpadLeft != pad.dpadRight) {
        return pad.dpadRight ? 1.0f : -1.0f;
    }
    const float deadZone = runSteering().padDeadZone;
    const float deflection = std::min(std::abs(pad.leftX), 1.0f);
    if (deflection < deadZone) {
        return 0.0f;
    }
    return std::copysign((deflection - deadZone) / (1.0f - deadZone), pad.leftX);
}

void GameWorld::followPlayer()
{
    btTransform transform;
    player->rigidBody->getMotionState()->getWorldTransform(transform);
    const btVector3& origin = transform.getOrigin();
    const float x = origin.x();
    const float y = origin.y();
    const float z = origin.z();
    followPoint = glm::vec3(x, y + 1.0f, z + 5.0f);
    // While the player runs on the floor the eye keeps one height, so small
    // bumps do not shake the picture.
    float height = y + 1.0f;
    if (height >= 1.5f && height <= 2.3f) {
        height = 2.0f;
    }
    cameraPosition = glm::vec3(x, height + 1.5f, z + 5.0f + 1.5f);
}

void updatePlayer()
{
    gameWorld->followPlayer();

    double cursorX = 0.0;
    double cursorY = 0.0;
    input().getCursorPos(&cursorX, &cursorY);
    steer(cursorX);
    const PadState& pad = input().getPad();
    steerWithPad(pad);

    btRigidBody& body = *player->rigidBody;
    const float sideways = cameraYaw * sidewaysSpeedPerYaw;
    body.setLinearVelocity(btVector3(sideways, -gameWorld->verticalSpeed, -gameWorld->forwardSpeed));
    const bool jumping = jumpHeld(pad);
    if (jumping) {
        body.setLinearVelocity(
            btVector3(sideways, gameWorld->verticalSpeed, -gameWorld->forwardSpeed * jumpForwardFactor));
        if (!gameWorld->jumpWasHeld) {
            playSound(Sound::Jump);
        }
    }
    gameWorld->jumpWasHeld = jumping;

    input().setCursorPos(0.0, 0.0);
}
