// A whole game played frame by frame by a simple scripted pilot, through the
// real setup, physics, renderer and rules, at exactly 1/60 s per frame. The
// pilot looks at what lies ahead on the course, as a player looks at the
// screen, and acts only through the mouse and the jump key, or only through
// a gamepad. A course it cannot
// finish points at an obstacle without a lane, a gap too wide or a ball out of
// reach.
#include "app/camera.h"
#include "app/game_setup.h"
#include "app/game_state.h"
#include "app/options.h"
#include "app/player_control.h"
#include "level/course_builder.h"
#include "level/level.h"
#include "render/texture.h"
#include "scene/draw_obj.h"
#include "support/body_placement.h"
#include "support/game_fixture.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>
#include <utility>
#include <vector>

namespace {

using varn::scene::DrawObj;

constexpr float playerRadius = 1.0f;
constexpr float steeringPerPixel = 0.004f;
constexpr float sidewaysSpeedPerYaw = 35.0f;
constexpr float heightLimit = 9.5f;
constexpr float ballHeight = 5.0f;

struct Box {
    glm::vec3 min{1e9f};
    glm::vec3 max{-1e9f};
    void add(const glm::vec3& p)
    {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

// What the pilot knows of the course: where every obstacle's surface is,
// where the floor has a gap and where the basketballs stand.
struct Survey {
    std::vector<Box> obstacleTriangles;
    std::vector<Box> gaps;
    std::vector<DrawObj*> basketballs;
};

std::vector<Box> worldTriangles(const DrawObj& object)
{
    std::vector<Box> triangles;
    for (std::size_t i = 0; i + 2 < object.positions.size(); i += 3) {
        Box box;
        for (std::size_t corner = i; corner < i + 3; ++corner) {
            box.add(glm::vec3(object.modelMatrix * glm::vec4(object.positions[corner], 1.0f)));
        }
        triangles.push_back(box);
    }
    return triangles;
}

// Whatever of the floor lies below the running surface: the pit and the ramp
// out of it.
std::optional<Box> gapIn(const DrawObj& floor)
{
    std::optional<Box> gap;
    for (const Box& triangle : worldTriangles(floor)) {
        if (triangle.max.y < -0.01f) {
            gap = gap.value_or(Box{});
            gap->add(triangle.min);
            gap->add(triangle.max);
        }
    }
    return gap;
}

Survey surveyCourse()
{
    Survey survey;
    for (LevelSection* section : currentLevel->allSections) {
        if (const std::optional<Box> gap = gapIn(*section->getFloor())) {
            survey.gaps.push_back(*gap);
        }
        for (DrawObj* object : section->getObjects()) {
            if (!object->checkContacts) {
                continue;
            }
            if (object->name == "collect_item") {
                survey.basketballs.push_back(object);
                continue;
            }
            for (const Box& triangle : worldTriangles(*object)) {
                // What lies down in a gap is cleared by jumping the gap.
                if (triangle.max.y > -0.01f) {
                    survey.obstacleTriangles.push_back(triangle);
                }
            }
        }
    }
    return survey;
}

glm::vec3 ballCentre(const DrawObj& ball) { return glm::vec3(ball.modelMatrix[3]); }

struct Controls {
    int cursorDx = 0;
    bool jump = false;
};

class Pilot {
public:
    explicit Pilot(Survey course) : survey(std::move(course)) {}

    Controls decide(const glm::vec3& position, float yaw) const
    {
        Controls controls;
        const DrawObj* ball = nextBall(position);
        const float wanted = ball ? aimAt(*ball) : position.x;
        const bool jump = wantsJump(position, ball);
        const float target = freeLaneNear(wanted, position, jump);
        controls.cursorDx = steer(target, position.x, yaw);
        controls.jump = jump;
        return controls;
    }

private:
    // A collected ball turns see-through: the pilot goes for the next one.
    const DrawObj* nextBall(const glm::vec3& position) const
    {
        for (const DrawObj* ball : survey.basketballs) {
            const float ahead = position.z - ballCentre(*ball).z;
            if (ball->texture->transparency > 0.5f && ahead > -0.5f && ahead < 18.0f) {
                return ball;
            }
        }
        return nullptr;
    }

    // Balls by the wall are taken a little off centre, clear of the lamps.
    static float aimAt(const DrawObj& ball)
    {
        const float x = ballCentre(ball).x;
        return std::clamp(x, -3.3f, 3.3f);
    }

    bool wantsJump(const glm::vec3& position, const DrawObj* ball) const
    {
        if (position.y > 7.5f) {
            return false;
        }
        for (const Box& gap : survey.gaps) {
            // From just before the near edge until the ramp is nearly climbed.
            if (position.z < gap.max.z + 2.5f && position.z > gap.min.z + 2.0f) {
                return true;
            }
        }
        if (ball && position.y < ballHeight) {
            const float ahead = position.z - ballCentre(*ball).z;
            const float rise = ballHeight - position.y;
            // Rising 20 while running 22.5: the ball's height is reached
            // about 1.1 units further on for every unit of rise.
            return ahead < rise * 1.15f + 0.5f;
        }
        return false;
    }

    float freeLaneNear(float wanted, const glm::vec3& position, bool jumping) const
    {
        const float reach = playerRadius + 0.4f;
        const float bandLow = position.y - reach;
        const float bandHigh = position.y + reach + (jumping ? 1.0f : 0.0f);
        const float nearZ = position.z + reach;
        const float farZ = position.z - 12.0f;
        std::vector<std::pair<float, float>> blocked;
        for (const Box& t : survey.obstacleTriangles) {
            if (t.max.z < farZ || t.min.z > nearZ || t.max.y < bandLow || t.min.y > bandHigh) {
                continue;
            }
            blocked.emplace_back(t.min.x - reach, t.max.x + reach);
        }
        const float wallLimit = 6.0f - reach;
        std::sort(blocked.begin(), blocked.end());
        // The free stretches between the walls, and the point of them nearest to `wanted`.
        std::optional<float> best;
        float freeFrom = -wallLimit;
        auto consider = [&](float low, float high) {
            if (low > high) {
                return;
            }
            const float candidate = std::clamp(wanted, low, high);
            if (!best || std::abs(candidate - wanted) < std::abs(*best - wanted)) {
                best = candidate;
            }
        };
        for (const auto& [low, high] : blocked) {
            consider(freeFrom, std::min(low, wallLimit));
            freeFrom = std::max(freeFrom, high);
        }
        consider(freeFrom, wallLimit);
        return best.value_or(wanted);
    }

    static int steer(float target, float x, float yaw)
    {
        const float sideways = std::clamp(8.0f * (target - x), -25.0f, 25.0f);
        const float wantedYaw = std::clamp(sideways / sidewaysSpeedPerYaw, -1.1f, 1.1f);
        return static_cast<int>(std::lround((wantedYaw - yaw) / steeringPerPixel));
    }

    Survey survey;
};

// The stick deflection that turns the steering by the pilot's mouse motion,
// as far as one physics step's turn reaches: past the dead zone, the turn
// grows with the deflection.
float stickFor(int cursorDx)
{
    const float fullTurn = padSteeringRate / 60.0f;
    const float wanted = std::clamp(cursorDx * steeringPerPixel / fullTurn, -1.0f, 1.0f);
    if (std::abs(wanted) < 0.01f) {
        return 0.0f;
    }
    const float deadZone = runSteering().padDeadZone;
    return std::copysign(deadZone + std::abs(wanted) * (1.0f - deadZone), wanted);
}

class PilotedGame : public GameTest {};

TEST_F(PilotedGame, ThePilotFinishesTheCourseWithCollisionsOn)
{
    const Pilot pilot(surveyCourse());
    startGame();
    ASSERT_TRUE(gameStarted);

    int frames = 0;
    int livesLost = 0;
    int lastLives = lives;
    constexpr int frameLimit = 3000;
    while (!gameEnded && frames < frameLimit) {
        const glm::vec3 position = bodyOrigin(*player);
        const Controls controls = pilot.decide(position, cameraYaw);
        keys->moveCursor(controls.cursorDx, 0.0);
        if (controls.jump) {
            keys->press(GLFW_KEY_SPACE);
        } else {
            keys->release(GLFW_KEY_SPACE);
        }
        step();
        ++frames;
        if (lives != lastLives) {
            std::cerr << "frame " << frames << ": life lost at (" << position.x << ", " << position.y << ", "
                      << position.z << ")\n";
            ++livesLost;
            lastLives = lives;
        }
    }

    std::cerr << "pilot: lives lost " << livesLost << ", basketballs " << basketballsCollected << " of "
              << totalBasketballs << ", frames " << frames << '\n';
    RecordProperty("livesLost", livesLost);
    RecordProperty("basketballsCollected", basketballsCollected);
    RecordProperty("frames", frames);

    EXPECT_TRUE(collisionDetection);
    EXPECT_TRUE(gameWon) << "ended at z " << bodyOrigin(*player).z << " after " << frames << " frames";
    EXPECT_LE(livesLost, 1);
    EXPECT_GE(basketballsCollected, 1);
}

// From the title screen to the retry with nothing but a pad: A starts, the
// stick steers, A held climbs, Start pauses and goes on, Back shows the help,
// and after the end A begins a new game, which A starts.
TEST_F(PilotedGame, APadAlonePlaysAWholeGameFromTheTitleToTheRetry)
{
    PadState& pad = keys->pad;
    pad.connected = true;
    pad.name = "Scripted Pad";
    const auto press = [&](bool PadState::*button) {
        pad.*button = true;
        step();
        pad.*button = false;
        step();
    };

    const Pilot pilot(surveyCourse());
    step();
    press(&PadState::south);
    ASSERT_TRUE(gameStarted);

    int frames = 0;
    constexpr int frameLimit = 3000;
    constexpr int pauseAt = 400;
    while (!gameEnded && frames < frameLimit) {
        if (frames == pauseAt) {
            press(&PadState::start);
            ASSERT_TRUE(gamePaused);
            const glm::vec3 held = bodyOrigin(*player);
            press(&PadState::back);
            EXPECT_TRUE(showHelp);
            press(&PadState::back);
            EXPECT_FALSE(showHelp);
            EXPECT_EQ(bodyOrigin(*player), held) << "the game ran on in the pause";
            press(&PadState::start);
            ASSERT_FALSE(gamePaused);
        }
        const glm::vec3 position = bodyOrigin(*player);
        const Controls controls = pilot.decide(position, cameraYaw);
        pad.leftX = stickFor(controls.cursorDx);
        pad.south = controls.jump;
        step();
        ++frames;
    }
    pad.leftX = 0.0f;
    pad.south = false;
    step();

    std::cerr << "pad pilot: lives " << lives << ", basketballs " << basketballsCollected << " of "
              << totalBasketballs << ", frames " << frames << '\n';
    ASSERT_TRUE(gameEnded) << "at z " << bodyOrigin(*player).z << " after " << frames << " frames";
    EXPECT_TRUE(gameWon);
    EXPECT_GE(basketballsCollected, 1);
    EXPECT_EQ(keys->cursorX, 0.0) << "the mouse moved";

    press(&PadState::south);
    EXPECT_FALSE(gameEnded);
    EXPECT_FALSE(gameStarted);
    EXPECT_EQ(basketballsCollected, 0);
    EXPECT_EQ(lives, 3);
    const float startZ = bodyOrigin(*player).z;
    press(&PadState::south);
    ASSERT_TRUE(gameStarted);
    stepFrames(30);
    EXPECT_LT(bodyOrigin(*player).z, startZ - 5.0f) << "the new game did not run";
}

}  // namespace
