// The generated course geometry measured against the player's movement: the
// height rule can be reached under the vault, a water gap can be jumped and
// climbed out of, every obstacle leaves a lane, the cap sits on the cat's head
// and the signs read the right way round from where the player sees them.

#include "app/game_rules.h"
#include "app/physics_world.h"
#include "app/player_control.h"
#include "scene/model_import.h"

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

// The player's sphere and the tunnel it runs in.
constexpr float playerRadius = 1.0f;
constexpr float halfWidth = 6.0f;
constexpr float minimumLane = 3.0f;

// The player's speeds and the pull of gravity over one physics step, as the
// game sets them.
struct Movement {
    float runDown;      // downward speed while running
    float runForward;
    float jumpForward;  // while jump is held
    float jumpUp;
    float gravityPerStep;
};

Movement gameMovement()
{
    const GameWorld world;
    const float gravity = -static_cast<float>(world.dynamicsWorld->getGravity().y());
    return {world.verticalSpeed, world.forwardSpeed, world.forwardSpeed * jumpForwardFactor, world.verticalSpeed,
            gravity * world.fixedTimeStep};
}

struct Triangle {
    glm::vec3 corner[3];
    glm::vec3 normal;  // the mean of the corner normals
};

struct Model {
    std::vector<Triangle> triangles;
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};
};

Model load(const std::string& name)
{
    std::vector<std::uint16_t> indices;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec3> normals;
    Model model;
    if (!loadModel(("../Models/" + name).c_str(), indices, positions, uvs, normals) ||
        normals.size() != positions.size()) {
        ADD_FAILURE() << name << " does not import with normals";
        return model;
    }
    for (std::size_t i = 0; i + 2 < positions.size(); i += 3) {
        Triangle triangle{{positions[i], positions[i + 1], positions[i + 2]},
                          glm::normalize(normals[i] + normals[i + 1] + normals[i + 2])};
        model.triangles.push_back(triangle);
        for (const glm::vec3& p : triangle.corner) {
            model.min = glm::min(model.min, p);
            model.max = glm::max(model.max, p);
        }
    }
    return model;
}

template <typename Keep>
std::vector<Triangle> select(const std::vector<Triangle>& triangles, Keep keep)
{
    std::vector<Triangle> kept;
    std::copy_if(triangles.begin(), triangles.end(), std::back_inserter(kept), keep);
    return kept;
}

template <typename Keep>
std::vector<Triangle> select(const Model& model, Keep keep)
{
    return select(model.triangles, keep);
}

float lowest(const std::vector<Triangle>& triangles, int axis)
{
    float value = std::numeric_limits<float>::max();
    for (const Triangle& t : triangles) {
        for (const glm::vec3& p : t.corner) value = std::min(value, p[axis]);
    }
    return value;
}

float highest(const std::vector<Triangle>& triangles, int axis)
{
    float value = std::numeric_limits<float>::lowest();
    for (const Triangle& t : triangles) {
        for (const glm::vec3& p : t.corner) value = std::max(value, p[axis]);
    }
    return value;
}

// The widest stretch of x in [-6, 6] that none of the given x ranges covers.
float widestLane(std::vector<std::pair<float, float>> blocked)
{
    std::sort(blocked.begin(), blocked.end());
    float widest = 0.0f;
    float free = -halfWidth;
    for (const auto& [low, high] : blocked) {
        widest = std::max(widest, low - free);
        free = std::max(free, high);
    }
    return std::max(widest, halfWidth - free);
}

// The x range an obstacle takes up at the height of a running player.
std::pair<float, float> footprint(const std::string& name)
{
    const Model model = load(name);
    const auto low = select(model, [](const Triangle& t) {
        return std::min({t.corner[0].y, t.corner[1].y, t.corner[2].y}) < 2.0f * playerRadius;
    });
    return {lowest(low, 0), highest(low, 0)};
}

}  // namespace

// ---------------------------------------------------------------- the tube

TEST(TubeGeometry, TheHeightLimitIsReachableBelowTheVaultAndTheTunnelIsOpenAtBothEnds)
{
    const Model tube = load("section_tube.obj");
    const auto facingDown = select(tube, [](const Triangle& t) { return t.normal.y < -0.3f; });
    ASSERT_FALSE(facingDown.empty());
    // A player whose origin is just above the limit must still fit under the vault.
    EXPECT_GT(lowest(facingDown, 1), heightLimit + playerRadius + 0.5f);
    EXPECT_LT(highest(facingDown, 1), 13.0f);

    const auto walls = select(tube, [](const Triangle& t) { return std::abs(t.normal.x) > 0.99f; });
    ASSERT_FALSE(walls.empty());
    for (const Triangle& wall : walls) {
        for (const glm::vec3& p : wall.corner) {
            ASSERT_GE(std::abs(p.x), halfWidth - 0.001f);
            ASSERT_LT(wall.normal.x * p.x, 0.0f) << "a wall faces out of the tunnel";
        }
    }
    EXPECT_TRUE(select(tube, [](const Triangle& t) { return std::abs(t.normal.z) > 0.5f; }).empty());
    // Nothing of the tube stands in the space the player runs through.
    for (const Triangle& t : tube.triangles) {
        for (const glm::vec3& p : t.corner) {
            ASSERT_FALSE(std::abs(p.x) < halfWidth - 0.001f && p.y < heightLimit + playerRadius) << p.x << ' ' << p.y;
        }
    }
    // A camera that rises through the vault sees its upper face.
    EXPECT_FALSE(select(tube, [](const Triangle& t) { return t.normal.y > 0.5f && t.corner[0].y > 12.5f; }).empty());
}

// ---------------------------------------------------------------- the water gap

TEST(GapGeometry, AHeldJumpClearsTheWaterAndARunningPlayerClimbsTheRampOut)
{
    const Model gapFloor = load("section_ground_gap.obj");
    const Model water = load("section_ground_gap_watergap.obj");
    ASSERT_FALSE(water.triangles.empty());
    const float waterLevel = water.min.y;
    EXPECT_FLOAT_EQ(water.max.y, waterLevel);
    EXPECT_LT(waterLevel, -playerRadius);
    EXPECT_LE(water.min.x, -halfWidth);
    EXPECT_GE(water.max.x, halfWidth);

    // The ramp on the far side.
    const auto ramp = select(gapFloor, [](const Triangle& t) { return t.normal.y > 0.3f && t.normal.y < 0.99f; });
    ASSERT_FALSE(ramp.empty());
    const float slope = std::acos(ramp.front().normal.y);
    for (const Triangle& t : ramp) {
        ASSERT_NEAR(std::acos(t.normal.y), slope, 0.01f);
        ASSERT_GT(t.normal.z, 0.0f) << "the ramp must rise away from the water";
    }
    // Pushed by the running velocity (after one step of gravity) with no friction,
    // a sphere slides up a slope whose tangent is below forward / down.
    const Movement move = gameMovement();
    EXPECT_LT(std::tan(slope), move.runForward / (move.runDown + move.gravityPerStep));
    EXPECT_LT(slope, glm::radians(30.0f));
    EXPECT_LE(lowest(ramp, 1), waterLevel);
    EXPECT_NEAR(highest(ramp, 1), 0.0f, 0.001f);

    // The walking surface stops at the near edge of the water and starts again at
    // the top of the ramp.
    const float rampTop = lowest(ramp, 2);
    const auto walking = select(gapFloor, [](const Triangle& t) { return t.normal.y > 0.99f && t.corner[0].y > -0.01f; });
    ASSERT_FALSE(walking.empty());
    EXPECT_NEAR(lowest(select(walking, [&](const Triangle& t) { return t.corner[0].z > rampTop; }), 2), water.max.z,
                0.01f);
    for (const Triangle& t : walking) {
        const float nearEnd = std::max({t.corner[0].z, t.corner[1].z, t.corner[2].z});
        const float farEnd = std::min({t.corner[0].z, t.corner[1].z, t.corner[2].z});
        ASSERT_TRUE(farEnd >= water.max.z - 0.01f || nearEnd <= rampTop + 0.01f) << "floor over the gap at " << farEnd;
    }
    // The water's far edge lies on the ramp, so a player standing on the water meets it.
    const Triangle& plane = ramp.front();
    const float rampAtWaterEdge =
        plane.corner[0].y - plane.normal.z * (water.min.z - plane.corner[0].z) / plane.normal.y;
    EXPECT_NEAR(rampAtWaterEdge, waterLevel, 0.02f);

    // Holding jump from the near edge: the player is over the water for this long,
    // and rises this far in that time, so it stays above the water and below the limit.
    const float crossing = (water.max.z - water.min.z) / move.jumpForward;
    EXPECT_LT(playerRadius + move.jumpUp * crossing, heightLimit);
    // Without a jump it drops onto the water well before the far side.
    const float fall = playerRadius - (waterLevel + playerRadius);  // centre on the floor to centre on the water
    EXPECT_LT(fall / move.runDown * move.runForward, (water.max.z - water.min.z) / 2.0f);
}

// ---------------------------------------------------------------- obstacles

TEST(ObstacleGeometry, EveryObstacleLeavesALaneOrPassesOverhead)
{
    struct Case {
        const char* label;
        std::vector<const char*> models;  // what can share one section
        int lanes;                        // free lanes at least 3 wide
    };
    const std::vector<Case> cases = {
        {"middle pipe", {"pipe_middle.obj"}, 2},
        {"middle barrel", {"fass_mitte.obj"}, 2},
        {"right barrel", {"fass_rechts.obj"}, 1},
        {"left barrel with the pipe group", {"fass_links.obj", "pipe_middle_3.obj"}, 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        std::vector<std::pair<float, float>> blocked;
        for (const char* model : row.models) blocked.push_back(footprint(model));
        EXPECT_GE(widestLane(blocked), minimumLane);
        if (row.lanes == 2) {
            // Both sides of a centred obstacle are open.
            EXPECT_GE(blocked.front().first + halfWidth, minimumLane);
            EXPECT_GE(halfWidth - blocked.front().second, minimumLane);
        }
    }
    // Ceiling pipes and the title sign hang above a player at the height limit.
    for (const char* overhead : {"pipe_top_double.obj", "pipe_top.obj"}) {
        SCOPED_TRACE(overhead);
        EXPECT_GE(load(overhead).min.y, heightLimit + playerRadius);
    }
    // The title model also carries the entrance behind the course's start,
    // 17 units behind the gate section's start; nothing of it stands lower
    // within the course.
    constexpr float courseStart = 17.0f;
    for (const Triangle& t : load("shield.obj").triangles) {
        const float nearest = std::min({t.corner[0].z, t.corner[1].z, t.corner[2].z});
        const float lowestCorner = std::min({t.corner[0].y, t.corner[1].y, t.corner[2].y});
        ASSERT_TRUE(nearest >= courseStart - 0.001f || lowestCorner >= heightLimit + playerRadius)
            << "title model at y " << lowestCorner << ", z " << nearest;
    }
}

TEST(ObstacleGeometry, LampsAndSpotlightsHoldTheirLights)
{
    const std::vector<std::pair<const char*, glm::vec3>> lamps = {
        {"lamp_left.obj", {-6, 5, 0}}, {"spotlight_left.obj", {-6, 5, 0}}, {"spotlight_right.obj", {6, 5, 0}}};
    for (const auto& [name, light] : lamps) {
        SCOPED_TRACE(name);
        const Model lamp = load(name);
        EXPECT_TRUE(glm::all(glm::lessThanEqual(lamp.min, light + 0.01f)));
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(lamp.max, light - 0.01f)));
        // Small enough to brush past: at most 0.8 into the tunnel.
        EXPECT_LE(std::min(halfWidth - lamp.min.x, lamp.max.x + halfWidth), 0.8f);
    }
}

// ---------------------------------------------------------------- the player

TEST(PlayerGeometry, TheCapSpinsInPlaceOnTopOfTheCatsHead)
{
    const Model cat = load("cat_.obj");
    const Model cap = load("cap_middle.obj");
    EXPECT_NEAR(cat.min.y, -playerRadius, 0.01f);
    // The game draws the cap at the cat's origin moved to z = -0.5; the cap's own
    // origin is its spin axis. The head's top above that point:
    float headTop = std::numeric_limits<float>::lowest();
    for (const Triangle& t : cat.triangles) {
        for (const glm::vec3& p : t.corner) {
            if (std::abs(p.x) < 0.08f && std::abs(p.z + 0.5f) < 0.08f) headTop = std::max(headTop, p.y);
        }
    }
    EXPECT_GT(headTop, 0.4f);
    EXPECT_LT(headTop, playerRadius);
    EXPECT_LE(cap.min.y, headTop);
    EXPECT_GE(cap.min.y, headTop - 0.2f);
    // The crown is centred on the spin axis.
    const auto crown = select(cap, [&](const Triangle& t) { return t.corner[0].y > cap.min.y + 0.12f; });
    EXPECT_NEAR(lowest(crown, 0) + highest(crown, 0), 0.0f, 0.02f);
    EXPECT_NEAR(lowest(crown, 2) + highest(crown, 2), 0.0f, 0.02f);
    // The visor points the way the cat looks.
    EXPECT_LT(cap.min.z, -highest(crown, 2) - 0.1f);
    EXPECT_LT(cat.min.z, -0.5f);
}

// ---------------------------------------------------------------- the signs

namespace {

struct SignFace {
    glm::vec2 uvMin{std::numeric_limits<float>::max()};
    glm::vec2 uvMax{std::numeric_limits<float>::lowest()};
    glm::vec3 min{std::numeric_limits<float>::max()};  // of the front
    glm::vec3 max{std::numeric_limits<float>::lowest()};
    bool upright = true;  // v grows upward and u grows to the right
};

SignFace signFace(const std::string& name)
{
    std::vector<std::uint16_t> indices;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec3> normals;
    SignFace face;
    EXPECT_TRUE(loadModel(("../Models/" + name).c_str(), indices, positions, uvs, normals));
    for (std::size_t i = 0; i + 2 < positions.size() && uvs.size() == positions.size(); i += 3) {
        if (normals[i].z < 0.99f) continue;  // only the front faces +z
        for (std::size_t k = i; k < i + 3; ++k) {
            face.uvMin = glm::min(face.uvMin, uvs[k]);
            face.uvMax = glm::max(face.uvMax, uvs[k]);
            face.min = glm::min(face.min, positions[k]);
            face.max = glm::max(face.max, positions[k]);
        }
        // Texture space must map onto the face without a flip.
        const glm::vec2 dp1(positions[i + 1] - positions[i]);
        const glm::vec2 dp2(positions[i + 2] - positions[i]);
        const glm::vec2 du1 = uvs[i + 1] - uvs[i];
        const glm::vec2 du2 = uvs[i + 2] - uvs[i];
        const float det = du1.x * du2.y - du2.x * du1.y;
        if (std::abs(det) < 1e-9f) continue;
        const glm::vec2 alongU = (dp1 * du2.y - dp2 * du1.y) / det;  // d(position)/du
        const glm::vec2 alongV = (dp2 * du1.x - dp1 * du2.x) / det;  // d(position)/dv
        face.upright = face.upright && alongU.x > 0.0f && std::abs(alongU.y) < 1e-3f && alongV.y > 0.0f &&
                       std::abs(alongV.x) < 1e-3f;
    }
    return face;
}

}  // namespace

TEST(SignGeometry, EachSignShowsItsWholePictureOnceUprightAndTheTitleIsInViewFromTheStart)
{
    // The title's picture fills the top half of its texture, which it shares
    // with the entrance's walls and floor; the exit's fills its own.
    struct Case {
        const char* model;
        glm::vec2 pictureMin;
        glm::vec2 pictureMax;
    };
    for (const Case& sign : {Case{"shield.obj", {0.0f, 0.5f}, {1.0f, 1.0f}},
                             Case{"exit_shield.obj", {0.0f, 0.0f}, {1.0f, 1.0f}}}) {
        SCOPED_TRACE(sign.model);
        const SignFace face = signFace(sign.model);
        EXPECT_NEAR(face.uvMin.x, sign.pictureMin.x, 1e-3f);
        EXPECT_NEAR(face.uvMin.y, sign.pictureMin.y, 1e-3f);
        EXPECT_NEAR(face.uvMax.x, sign.pictureMax.x, 1e-3f);
        EXPECT_NEAR(face.uvMax.y, sign.pictureMax.y, 1e-3f);
        EXPECT_TRUE(face.upright);
    }

    // The start camera: eye (0, 2.5, 7.5) pitched down by 0.125, 60 degrees high,
    // 4:3, far plane 40. The gate section, with the title sign, begins at z = -17.
    const glm::mat4 view = glm::rotate(glm::mat4(1.0f), 0.125f, glm::vec3(1, 0, 0)) *
                           glm::translate(glm::mat4(1.0f), -glm::vec3(0.0f, 2.5f, 7.5f));
    const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 4.0f / 3.0f, 0.1f, 40.0f);
    const SignFace sign = signFace("shield.obj");
    for (const float x : {sign.min.x, sign.max.x}) {
        for (const float y : {sign.min.y, sign.max.y}) {
            const glm::vec4 clip = projection * view * glm::vec4(x, y, sign.max.z - 17.0f, 1.0f);
            SCOPED_TRACE(::testing::Message() << "corner " << x << ", " << y);
            EXPECT_GT(clip.w, 0.0f);
            EXPECT_LT(std::abs(clip.x), clip.w);
            EXPECT_LT(std::abs(clip.y), clip.w);
            EXPECT_LT(clip.z, clip.w) << "beyond the far plane";
        }
    }
}
