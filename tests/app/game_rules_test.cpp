// The rules of a running game in the real physics world: what a contact
// means, when a life goes, when the game is over or won.
#include "app/game_rules.h"
#include "app/game_setup.h"
#include "app/game_state.h"
#include "app/pause.h"
#include "app/physics_world.h"
#include "level/course_builder.h"
#include "level/level.h"
#include "render/frame_renderer.h"
#include "render/texture.h"
#include "scene/draw_obj.h"
#include "support/body_placement.h"
#include "support/game_fixture.h"
#include "support/test_level.h"

#include <GLFW/glfw3.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using varn::scene::DrawObj;

constexpr double frame = 1.0 / 60.0;

glm::vec3 placedAt(const DrawObj& object) { return glm::vec3(object.modelMatrix[3]); }

// The gate's floor-to-ceiling pipe in the middle of the tunnel: floor, tube,
// ceiling pipe, title shield, then the middle pipe.
DrawObj* gateMiddlePipe() { return currentLevel->allSections[1]->getObjects()[4]; }

// World x and z of the middle pipe's axis, from its own geometry.
glm::vec2 pipeAxis(const DrawObj& pipe)
{
    glm::vec3 low(1e9f);
    glm::vec3 high(-1e9f);
    for (const glm::vec3& p : pipe.positions) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    const glm::vec3 centre = (low + high) * 0.5f + placedAt(pipe);
    return {centre.x, centre.z};
}

bool penetrates(const btPersistentManifold& manifold)
{
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
        if (manifold.getContactPoint(p).getDistance() < 0.0f) {
            return true;
        }
    }
    return false;
}

bool involves(const btPersistentManifold& manifold, const DrawObj& object)
{
    return manifold.getBody0() == object.rigidBody || manifold.getBody1() == object.rigidBody;
}

// Index of the first manifold in which `object` penetrates something, or -1.
int firstPenetratingManifold(const DrawObj& object)
{
    btCollisionDispatcher& dispatcher = *gameWorld->dispatcher;
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        if (involves(manifold, object) && penetrates(manifold)) {
            return m;
        }
    }
    return -1;
}

class GameRules : public GameTest {
protected:
    // Puts the player at `origin` and draws one frame there with the game
    // held, so the next running frame evaluates the models around it.
    void placePlayer(const glm::vec3& origin)
    {
        pauseFor(PauseReason::Player);
        placeBody(*player, origin);
        step();
        setPause(PauseState{});
    }

    // One running frame; returns what it printed.
    std::string stepPrinting()
    {
        ::testing::internal::CaptureStdout();
        step();
        return ::testing::internal::GetCapturedStdout();
    }
};

TEST_F(GameRules, TouchingABasketballCollectsItOnceAndThePlayerThenPassesThroughIt)
{
    startGame();
    DrawObj* ball = currentBasketballs().front();
    const glm::vec3 centre = placedAt(*ball);
    // Sphere of radius 1 against a ball of radius 0.8: 0.3 deep.
    const glm::vec3 touching = centre + glm::vec3(0.0f, 0.0f, 1.5f);
    placePlayer(touching);

    EXPECT_EQ(stepPrinting(), "Basketball detected\n");
    EXPECT_EQ(basketballsCollected, 1);
    EXPECT_EQ(lastCollectTime, frameTime);
    EXPECT_FLOAT_EQ(ball->getTexture()->transparency, 0.2f);
    EXPECT_FALSE(ball->rigidBody->isInWorld());
    EXPECT_EQ(crashFrames, 0);

    // Run the same way again through the ball's place: nothing pushes the
    // player aside or holds it back, and nothing more is counted.
    placePlayer(touching);
    const double collectedAt = lastCollectTime;
    // The first step runs from a standstill, and the place the game reads
    // trails the body by one step.
    stepFrames(2);
    glm::vec3 after = bodyOrigin(*player);
    for (int i = 0; i < 10; ++i) {
        const glm::vec3 before = after;
        EXPECT_EQ(stepPrinting(), "");
        after = bodyOrigin(*player);
        EXPECT_NEAR(after.z - before.z, -15.0 * frame, 1e-4);
        EXPECT_NEAR(after.x, touching.x, 1e-4);
    }
    EXPECT_LT(after.y, centre.y - 0.8f) << "the player never got through the ball's height";
    EXPECT_LT(after.z, centre.z - 0.5f);
    EXPECT_EQ(basketballsCollected, 1);
    EXPECT_EQ(lastCollectTime, collectedAt);
    EXPECT_EQ(crashFrames, 0);
}

TEST_F(GameRules, ANameThatOnlyLooksLikeABasketballIsACrash)
{
    startGame();
    const std::vector<DrawObj*> balls = currentBasketballs();
    const std::vector<std::string> names{"collect_item ", "collect_ite"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        DrawObj* ball = balls[i + 1];
        ball->name = names[i];
        const float transparency = ball->getTexture()->transparency;
        placePlayer(placedAt(*ball) + glm::vec3(0.0f, 0.0f, 1.5f));
        const int hits = crashFrames;

        EXPECT_EQ(stepPrinting(), "");
        EXPECT_EQ(crashFrames, hits + 1);
        EXPECT_EQ(basketballsCollected, 0);
        EXPECT_EQ(ball->getTexture()->transparency, transparency);
        EXPECT_TRUE(ball->rigidBody->isInWorld());
    }
}

TEST_F(GameRules, RunningOnTheFloorIsNoCrash)
{
    startGame();
    DrawObj* floor = currentLevel->allSections[0]->getFloor();
    int pressedIntoFloor = 0;
    for (int i = 0; i < 40; ++i) {
        step();
        ASSERT_EQ(crashFrames, 0) << "frame " << i;
        btCollisionDispatcher& dispatcher = *gameWorld->dispatcher;
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
            if (involves(manifold, *player) && involves(manifold, *floor) && penetrates(manifold)) {
                ++pressedIntoFloor;
            }
        }
    }
    // The running velocity presses the player into the floor all the time.
    EXPECT_GT(pressedIntoFloor, 30);
    EXPECT_NEAR(bodyOrigin(*player).y, 1.0f, 0.05f);
    EXPECT_EQ(lives, 3);
}

// Both of the player's bodies can touch things: the player at one object and
// its cap at the other give two contacts in one step. Whichever Bullet lists
// first decides, whatever the order of the drawn models.
TEST_F(GameRules, ACrashAndACollectionInOneStepCountWhicheverComesFirst)
{
    DrawObj* cap = player->getChildren().front();
    DrawObj* pipe = gateMiddlePipe();
    const glm::vec2 axis = pipeAxis(*pipe);
    const glm::vec3 atPipe(axis.x, 5.0f, axis.y + 1.3f);
    const std::vector<DrawObj*> balls = currentBasketballs();

    struct Arrangement {
        DrawObj* atBall;
        DrawObj* atObstacle;
        DrawObj* ball;
    };
    const std::vector<Arrangement> arrangements{{player, cap, balls[0]}, {cap, player, balls[1]}};
    std::vector<ContactResult> firstSeen;
    for (const Arrangement& arrangement : arrangements) {
        placeBody(*arrangement.atBall, placedAt(*arrangement.ball) + glm::vec3(0.0f, 0.0f, 1.5f));
        placeBody(*arrangement.atObstacle, atPipe);
        gameWorld->dynamicsWorld->stepSimulation(static_cast<float>(frame), 1, gameWorld->fixedTimeStep);

        const int ballManifold = firstPenetratingManifold(*arrangement.ball);
        const int pipeManifold = firstPenetratingManifold(*pipe);
        ASSERT_GE(ballManifold, 0);
        ASSERT_GE(pipeManifold, 0);
        const bool ballFirst = ballManifold < pipeManifold;
        // The decisive object is put last in the list, so that a walk of the
        // list instead of the manifolds gives the other answer.
        const std::vector<DrawObj*> models =
            ballFirst ? std::vector<DrawObj*>{pipe, arrangement.ball} : std::vector<DrawObj*>{arrangement.ball, pipe};
        const ContactResult expected = ballFirst ? ContactResult::Collected : ContactResult::Crash;
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(evaluateContacts(models), expected);
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(arrangement.ball->rigidBody->isInWorld(), !ballFirst);
        firstSeen.push_back(expected);
    }
    EXPECT_NE(firstSeen[0], firstSeen[1]) << "both arrangements met the contacts in the same order";
}

TEST_F(GameRules, FiveFramesAgainstAnObstacleCostALifeAndALastingContactTheNextOneSecondLater)
{
    startGame();
    const glm::vec2 axis = pipeAxis(*gateMiddlePipe());
    // Running straight at the pipe from a little way before it. The start is
    // off the run's quarter-unit grid: a sphere that stops exactly on the
    // surface has a contact of distance 0, which is no hit.
    placePlayer(glm::vec3(axis.x, 1.0f, axis.y + 3.1f));
    int framesToPipe = 0;
    while (crashFrames == 0 && framesToPipe < 30) {
        step();
        ++framesToPipe;
    }
    ASSERT_EQ(crashFrames, 1);
    for (int hits = 2; hits <= 4; ++hits) {
        step();
        ASSERT_EQ(crashFrames, hits);
        ASSERT_EQ(lives, 3);
    }
    step();
    EXPECT_EQ(lives, 2);
    EXPECT_EQ(crashFrames, 0);
    EXPECT_EQ(lastCrashTime, keys->getTime());
    // The drop goes to the body itself; its motion state still shows where it was hit.
    const glm::vec3 hitAt = bodyOrigin(*player);
    const btVector3 dropped = player->rigidBody->getCenterOfMassTransform().getOrigin();
    EXPECT_FLOAT_EQ(dropped.x(), 0.0f);
    EXPECT_FLOAT_EQ(dropped.y(), 5.0f);
    EXPECT_FLOAT_EQ(dropped.z(), hitAt.z - 5.0f);
    EXPECT_LT(hitAt.z, axis.y + 2.0f) << "the player never reached the pipe";

    // Held against the pipe from now on, in frames of an eighth of a second:
    // the hits go on counting, but the next life goes only once more than a
    // second has passed since the last one.
    const double lostAt = lastCrashTime;
    const glm::vec3 pressed(axis.x, 1.0f, axis.y + 1.4f);
    for (int i = 1; i <= 8; ++i) {
        placeBody(*player, pressed);
        step(0.125);
        ASSERT_EQ(crashFrames, i);
        ASSERT_EQ(lives, 2) << frameTime - lostAt << " s after the last loss";
    }
    placeBody(*player, pressed);
    step(0.125);
    EXPECT_EQ(lives, 1);
    EXPECT_EQ(crashFrames, 0);
    EXPECT_EQ(lastCrashTime, lostAt + 9 * 0.125);
}

// Jump held from the start: the player rises above the height limit and
// stays up there, so hits keep coming, one per step however many sections are
// near, and every life goes as soon as the cool-down lets it.
TEST_F(GameRules, AboveTheHeightLimitEveryStepHitsAndLivesGoOneSecondApart)
{
    startGame();
    keys->press(GLFW_KEY_SPACE);
    std::vector<double> losses;
    bool firstHitSeen = false;
    for (int i = 0; i < 600 && !gameEnded; ++i) {
        const int hitsBefore = crashFrames;
        const int livesBefore = lives;
        step();
        if (!firstHitSeen && bodyOrigin(*player).y > 9.5f) {
            firstHitSeen = true;
            int drawnSections = 0;
            for (LevelSection* section : currentLevel->allSections) {
                drawnSections += static_cast<int>(
                    std::count(renderedModels.begin(), renderedModels.end(), section->getFloor()));
            }
            EXPECT_GE(drawnSections, 2);
            EXPECT_EQ(crashFrames - hitsBefore, 1);
            EXPECT_EQ(lives, 3);
        }
        if (lives < livesBefore) {
            losses.push_back(frameTime);
            // The frame of the last loss ends the game: no crash notice over its end screen.
            EXPECT_EQ(lastCrashTime, gameEnded ? 0.0 : frameTime);
        }
    }
    ASSERT_TRUE(firstHitSeen);
    ASSERT_EQ(losses.size(), 4u);
    for (std::size_t k = 1; k < losses.size(); ++k) {
        const double gap = losses[k] - losses[k - 1];
        EXPECT_GT(gap, 1.0) << "loss " << k;
        // The hits went on piling up during the cool-down.
        EXPECT_LT(gap, 1.0 + 1.5 * frame) << "loss " << k;
    }
    EXPECT_TRUE(gameEnded);
    EXPECT_FALSE(gameWon);

    // The rules themselves leave the fourth loss at -1.
    lives = 0;
    crashFrames = 5;
    gameEnded = false;
    applyLifeRules();
    EXPECT_EQ(lives, -1);
    EXPECT_TRUE(gameEnded);
}

// Paused above the height limit, with enough hits for the next life already
// counted and only the cool-down holding it back: the pause keeps every life,
// however long it lasts, and the held-back life goes when the game runs again.
TEST_F(GameRules, APausedGameLosesNoLife)
{
    startGame();
    keys->press(GLFW_KEY_SPACE);
    for (int i = 0; i < 120 && lives == 3; ++i) {
        step();
    }
    ASSERT_EQ(lives, 2);
    for (int i = 0; i < 30 && crashFrames < 5; ++i) {
        step();
    }
    ASSERT_GE(crashFrames, 5);
    ASSERT_LT(frameTime - lastCrashTime, 1.0) << "the cool-down is already over";
    ASSERT_GT(bodyOrigin(*player).y, 9.5f);

    keys->tap(GLFW_KEY_P);
    step();
    ASSERT_TRUE(gamePaused);
    const int hits = crashFrames;
    stepFrames(180);
    EXPECT_EQ(lives, 2);
    EXPECT_EQ(crashFrames, hits);
    EXPECT_GT(bodyOrigin(*player).y, 9.5f) << "the paused player came down";

    keys->tap(GLFW_KEY_P);
    step();
    ASSERT_FALSE(gamePaused);
    step();
    EXPECT_EQ(lives, 1);
}

// The world's steps, and the first of them that left the player in trouble.
struct StepLog {
    std::function<bool()> inTrouble;
    int steps = 0;
    int firstTrouble = -1;
};

void logStep(btDynamicsWorld* world, btScalar)
{
    StepLog& log = *static_cast<StepLog*>(world->getWorldUserInfo());
    ++log.steps;
    if (log.firstTrouble < 0 && log.inTrouble()) {
        log.firstTrouble = log.steps;
    }
}

// Running at 30, 60 and 240 frames per second, the same contact and the same
// stay above the height limit cost a life in the same step: the fifth in
// trouble. A hit is counted per step, not per frame or per near section.
TEST_F(GameRules, AHitCostsTheSameStepsAtAnyFrameRate)
{
    const glm::vec2 axis = pipeAxis(*gateMiddlePipe());
    struct Scenario {
        const char* name;
        bool jump;
        glm::vec3 start;
        std::function<bool()> inTrouble;
    };
    const Scenario scenarios[] = {
        {"running into the gate pipe", false, glm::vec3(axis.x, 1.0f, axis.y + 3.1f),
         [] { return firstPenetratingManifold(*gateMiddlePipe()) >= 0; }},
        {"jumping above the height limit", true, glm::vec3(0.0f, 1.0f, 0.0f),
         [] { return player->rigidBody->getCenterOfMassTransform().getOrigin().y() > 9.5f; }},
    };
    for (const Scenario& scenario : scenarios) {
        for (const double fps : {30.0, 60.0, 240.0}) {
            SCOPED_TRACE(std::string(scenario.name) + " at " + std::to_string(static_cast<int>(fps)) + " fps");
            setupGame();
            frameTime = keys->getTime();
            lastCrashTime = 0.0;
            startGame();
            placePlayer(scenario.start);
            if (scenario.jump) {
                keys->press(GLFW_KEY_SPACE);
            }
            StepLog log{scenario.inTrouble};
            gameWorld->dynamicsWorld->setInternalTickCallback(logStep, &log);
            for (int i = 0; i < 3 * fps && lives == 3; ++i) {
                step(1.0 / fps);
            }
            gameWorld->dynamicsWorld->setInternalTickCallback(nullptr);
            keys->release(GLFW_KEY_SPACE);
            ASSERT_EQ(lives, 2);
            ASSERT_GT(log.firstTrouble, 1) << "in trouble from the start";
            EXPECT_EQ(log.steps - log.firstTrouble + 1, 5);
        }
    }
}

TEST_F(GameRules, WithCollisionsSwitchedOffNothingCostsALifeButBasketballsStillCount)
{
    startGame();
    keys->tap(GLFW_KEY_C);
    step();
    ASSERT_FALSE(collisionDetection);

    const glm::vec2 axis = pipeAxis(*gateMiddlePipe());
    placePlayer(glm::vec3(axis.x, 1.0f, axis.y + 3.1f));
    for (int i = 0; i < 15; ++i) {
        step();
        ASSERT_EQ(crashFrames, 0);
    }
    EXPECT_GT(bodyOrigin(*player).z, axis.y + 1.0f) << "the pipe did not stop the player";
    EXPECT_EQ(lives, 3);

    DrawObj* ball = currentBasketballs().front();
    placePlayer(placedAt(*ball) + glm::vec3(0.0f, 0.0f, 1.5f));
    EXPECT_EQ(stepPrinting(), "Basketball detected\n");
    EXPECT_EQ(basketballsCollected, 1);
    EXPECT_EQ(lives, 3);
}

TEST_F(GameRules, PassingEightUnitsBeforeTheCourseEndWinsTheGame)
{
    startGame();
    const float finish = static_cast<float>(currentLevel->getLength() + 8);
    placePlayer(glm::vec3(0.0f, 5.0f, finish + 0.6f));
    bool won = false;
    for (int i = 0; i < 6; ++i) {
        step();
        const float z = bodyOrigin(*player).z;
        won = won || z < finish;
        ASSERT_EQ(gameWon, won) << "z " << z;
        ASSERT_EQ(gameEnded, won);
    }
    EXPECT_TRUE(gameWon);
    EXPECT_EQ(lives, 3);
}

}  // namespace
