#include "app/game_rules.h"

#include "app/game_end.h"
#include "app/game_setup.h"
#include "app/game_sound.h"
#include "app/game_state.h"
#include "app/input.h"
#include "app/physics_world.h"
#include "app/player_control.h"
#include "level/course_builder.h"
#include "level/level.h"
#include "render/frame_renderer.h"
#include "render/texture.h"
#include "scene/draw_obj.h"

#include <btBulletDynamicsCommon.h>

#include <iostream>

namespace {

using varn::scene::DrawObj;

constexpr int crashThreshold = 5;
constexpr double crashCoolDown = 1.0;
constexpr int courseEndMargin = 8;
constexpr float collectedTransparency = 0.2f;

// Whether the latest hit was the water, which sounds as a splash rather than a crash.
bool lastHitInWater = false;

// The first contact object of `models` that owns one of the two bodies.
DrawObj* findContactObject(const std::vector<DrawObj*>& models, const btCollisionObject* a,
                           const btCollisionObject* b)
{
    for (DrawObj* model : models) {
        if (model->checkContacts && (model->rigidBody == a || model->rigidBody == b)) {
            return model;
        }
    }
    return nullptr;
}

ContactResult collect(DrawObj& basketball)
{
    basketball.getTexture()->transparency = collectedTransparency;
    gameWorld->dynamicsWorld->removeCollisionObject(basketball.rigidBody);
    std::cout << "Basketball detected" << std::endl;
    return ContactResult::Collected;
}

// Where the latest physics step or placement left the player. The body's
// motion state would trail a placement until the next step.
btVector3 playerPlace() { return player->rigidBody->getCenterOfMassTransform().getOrigin(); }

// The course stands still behind the end screens: the player flies on under
// its control, but no height counts any more.
bool aboveHeightLimit() { return !gameEnded && playerPlace().y() > heightLimit; }

// Bullet answers with the steps the elapsed time was worth, of which it takes
// at most the one it is allowed.
bool stepWorld()
{
    return gameWorld->dynamicsWorld->stepSimulation(deltaTime, 1, gameWorld->fixedTimeStep) > 0;
}

// The end of a game: its jingle, and the sewer falls quiet.
void soundTheEnd(Sound jingle)
{
    playSound(jingle);
    soundOutput().stopAmbience();
}

void dropPlayerAhead()
{
    btTransform transform;
    player->rigidBody->getMotionState()->getWorldTransform(transform);
    const float z = transform.getOrigin().z();
    transform.setOrigin(btVector3(0.0f, 5.0f, z - 5.0f));
    player->rigidBody->setCenterOfMassTransform(transform);
}

}  // namespace

void updateGame()
{
    const bool stepped = stepWorld();
    gameWorld->stepsTaken = stepped ? 1 : 0;
    const ContactResult result = evaluateContacts(renderedModels);
    if (result == ContactResult::Collected) {
        ++basketballsCollected;
        lastCollectTime = frameTime;
        playSound(Sound::Collect);
    }
    // A hit is a physics step that leaves the player against an obstacle or
    // above the height limit. Contacts and places change only with a step, so
    // counting steps, not frames, makes a hit cost the same at any frame rate.
    if (stepped && (result == ContactResult::Crash || aboveHeightLimit())) {
        ++crashFrames;
        if (result != ContactResult::Crash) {
            lastHitInWater = false;  // a hit at the height limit is no splash
        }
    }
    updatePlayer();
    renderedModels.clear();
}

ContactResult evaluateContacts(const std::vector<DrawObj*>& models)
{
    btCollisionDispatcher& dispatcher = *gameWorld->dispatcher;
    const int manifoldCount = dispatcher.getNumManifolds();
    for (int m = 0; m < manifoldCount; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            if (!(manifold->getContactPoint(p).getDistance() < 0.0f)) {
                continue;
            }
            DrawObj* touched = findContactObject(models, a, b);
            if (!touched) {
                continue;
            }
            if (touched->name == "collect_item") {
                return collect(*touched);
            }
            lastHitInWater = touched->name == "water";
            return ContactResult::Crash;
        }
    }
    return ContactResult::None;
}

void applySectionRules(const glm::vec3& playerOrigin)
{
    if (static_cast<float>(currentLevel->getLength() + courseEndMargin) > playerOrigin.z) {
        if (!gameEnded) {
            soundTheEnd(Sound::Win);
            announceGameEnd(true);
        }
        gameWon = true;
        gameEnded = true;
    }
}

void applyLifeRules()
{
    // The end screen of the frame that lost the fourth life shows it; from
    // the next frame on the game counts none left.
    if (gameEnded && lives < 0) {
        lives = 0;
    }
    if (!collisionDetection) {
        crashFrames = 0;
    } else if (!gamePaused && crashFrames >= crashThreshold && frameTime - lastCrashTime > crashCoolDown) {
        // Hits counted before a pause wait for its end: a paused game loses no life.
        --lives;
        crashFrames = 0;
        lastCrashTime = input().getTime();
        dropPlayerAhead();
        playSound(lastHitInWater ? Sound::Splash : Sound::Crash);
    }
    if (lives < 0) {
        if (!gameEnded) {
            soundTheEnd(Sound::GameOver);
            announceGameEnd(false);
        }
        gameEnded = true;
    }
    // No crash notice over the end screens, and no cool-down for the next
    // game's first crash.
    if (gameEnded) {
        lastCrashTime = 0.0;
    }
}
