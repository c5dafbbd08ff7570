/*
 * Checks the view direction, the six planes made from camera and perspective, and the verdict a
 * box gets from them. Camera, perspective and the active frustum pointer are globals, and the
 * planes are a snapshot: after a camera change updateFrustum has to run again before a verdict is
 * asked for. The same boxes are judged with culling on and off, and the last tests cover planes
 * with zero or NaN values.
 */
#include "scene/frustum.h"

#include "app/camera.h"
#include "app/game_setup.h"
#include "scene/bounding_box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

BoundingBox worldBox(const glm::vec3& minimum, const glm::vec3& maximum)
{
    BoundingBox box;
    box.fitToVertices({minimum, maximum});
    // Fitting fills the local corners only. Without this identity transform the world corners
    // would all stay at the origin.
    box.applyTransform(glm::mat4(1.0f));
    return box;
}

// The start camera, a frustum computed from it, culling on; all restored after.
class FrustumTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedFrustum = viewFrustum;
        savedCulling = viewFrustumCulling;
        cameraPosition = glm::vec3(0.0f, 2.5f, 7.5f);
        cameraPitch = 0.125f;
        cameraYaw = 0.0f;
        // A field of view of 60 degrees, the shape of a 1024 by 768 window, and a visible depth
        // from 0.1 to 40.
        setPerspective(3.14159265f / 3.0f, 1024.0f / 768.0f, 0.1f, 40.0f);
        viewFrustum = &frustum;
        // Must come after the camera, the perspective and the pointer are set, since it reads the
        // first two and fills the frustum the pointer names.
        updateFrustum();
        viewFrustumCulling = true;
    }
    void TearDown() override
    {
        viewFrustum = savedFrustum;
        viewFrustumCulling = savedCulling;
    }

    Frustum frustum;
    Frustum* savedFrustum = nullptr;
    bool savedCulling = false;
};

TEST_F(FrustumTest, ViewDirectionOfThePitchedStartCamera)
{
    const glm::vec3 d = computeViewDirection();
    EXPECT_NEAR(d.x, 0.0f, 1e-6f);
    EXPECT_NEAR(d.y, -std::sin(0.125f), 1e-6f);
    EXPECT_NEAR(d.z, -std::cos(0.125f), 1e-6f);

    // No updateFrustum is needed here, because the direction is computed from the camera globals
    // at each call.
    cameraYaw = 0.5f;
    cameraPitch = 0.0f;
    const glm::vec3 turned = computeViewDirection();
    EXPECT_NEAR(turned.x, std::sin(0.5f), 1e-6f) << "a positive yaw turns the view to +x";
    EXPECT_NEAR(turned.z, -std::cos(0.5f), 1e-6f);

    // Steering turns the pitched view about the vertical: it keeps its slope.
    cameraYaw = -1.0f;
    cameraPitch = 0.125f;
    const glm::vec3 steered = computeViewDirection();
    EXPECT_NEAR(steered.x, std::sin(-1.0f) * std::cos(0.125f), 1e-6f);
    EXPECT_NEAR(steered.y, -std::sin(0.125f), 1e-6f);
    EXPECT_NEAR(steered.z, -std::cos(-1.0f) * std::cos(0.125f), 1e-6f);
}

TEST_F(FrustumTest, PlanesInTheirFixedOrderFaceInwards)
{
    const glm::vec3 d = computeViewDirection();
    EXPECT_EQ(frustum.planes[0].point, cameraPosition + d * 40.0f);
    EXPECT_EQ(frustum.planes[0].normal, -d);
    EXPECT_EQ(frustum.planes[1].point, cameraPosition + d * 0.1f);
    EXPECT_EQ(frustum.planes[1].normal, d);
    for (std::size_t i = 2; i < 6; ++i) {
        // The four side planes all pass through the camera, so its position serves as their point.
        EXPECT_EQ(frustum.planes[i].point, cameraPosition) << "plane " << i;
    }
    // Each plane keeps a point just inside the view on its inner side.
    const glm::vec3 inside = cameraPosition + d * 10.0f;
    for (std::size_t i = 0; i < 6; ++i) {
        const FrustumPlane& plane = frustum.planes[i];
        // With this distance, normal · point + distance is positive on the inner side. For a point
        // 10 ahead the far plane gives 40 - 10 = 30 and the near plane 10 - 0.1 = 9.9.
        EXPECT_FLOAT_EQ(plane.distance, -glm::dot(plane.normal, plane.point)) << "plane " << i;
        EXPECT_GT(glm::dot(plane.normal, inside) + plane.distance, 0.0f) << "plane " << i;
    }
    // Right plane faces -x, left +x, top down, bottom up.
    EXPECT_LT(frustum.planes[2].normal.x, 0.0f);
    EXPECT_GT(frustum.planes[3].normal.x, 0.0f);
    EXPECT_LT(frustum.planes[4].normal.y, 0.0f);
    EXPECT_GT(frustum.planes[5].normal.y, 0.0f);
}

// The label also becomes part of the test's name, so it may hold only letters, digits and
// underscores and must be unique within its suite.
struct VerdictCase {
    const char* label;
    glm::vec3 minimum;
    glm::vec3 maximum;
    int verdict;
    float yaw = 0.0f;  // the start camera turned by steering
};

// GoogleTest prints a parameter through this operator, so a failure shows the label instead of raw
// bytes.
std::ostream& operator<<(std::ostream& out, const VerdictCase& c) { return out << c.label; }

class FrustumVerdicts : public FrustumTest, public ::testing::WithParamInterface<VerdictCase> {
protected:
    void SetUp() override
    {
        FrustumTest::SetUp();
        cameraYaw = GetParam().yaw;
        // The base SetUp computed the planes for a yaw of 0, so they are computed again for this
        // case.
        updateFrustum();
    }
};

TEST_P(FrustumVerdicts, WithCullingOn)
{
    const VerdictCase& c = GetParam();
    EXPECT_EQ(frustum.boxInFrustum(worldBox(c.minimum, c.maximum)), c.verdict);
}

TEST_P(FrustumVerdicts, WithCullingOffEverythingIsInside)
{
    viewFrustumCulling = false;
    const VerdictCase& c = GetParam();
    EXPECT_EQ(frustum.boxInFrustum(worldBox(c.minimum, c.maximum)), INSIDE);
}

// The unit box around (0, 1, 0), moved about.
VerdictCase unitBox(const char* label, const glm::vec3& centre, int verdict, float yaw = 0.0f)
{
    // Half a unit to each side: a centre of (0, 1, 0) gives (-0.5, 0.5, -0.5) to (0.5, 1.5, 0.5).
    return {label, centre - glm::vec3(0.5f), centre + glm::vec3(0.5f), verdict, yaw};
}

INSTANTIATE_TEST_SUITE_P(
    StartCamera, FrustumVerdicts,
    ::testing::Values(unitBox("at_the_start", {0, 1, 0}, INSIDE), unitBox("thirty_ahead", {0, 1, -30}, INSIDE),
                      unitBox("beyond_far", {0, 1, -40}, OUTSIDE), unitBox("behind", {0, 1, 20}, OUTSIDE),
                      unitBox("beside", {20, 1, -5}, OUTSIDE), unitBox("above", {0, 12, -5}, OUTSIDE),
                      VerdictCase{"across_the_near_plane", {-1, 0, 5}, {1, 2, 10}, INTERSECT},
                      VerdictCase{"section_floor", {-6, 0, -17}, {6, 0, 0}, INTERSECT}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// Steered one radian to the left, still pitched down. The last box shows in
// the top left corner of the picture: a frustum turned in the wrong order
// tilts its far plane and culls it.
constexpr float steeredLeft = -1.0f;
// The first box lies 20 units along the turned view. The corner box has its centre about 40.4 deep
// and reaches from about 39.6 to 41.1, so it straddles the far plane at 40.
INSTANTIATE_TEST_SUITE_P(
    SteeredCamera, FrustumVerdicts,
    ::testing::Values(unitBox("along_the_turned_view", {-16.7f, 0, -3.2f}, INSIDE, steeredLeft),
                      unitBox("down_the_course", {0, 1, -30}, OUTSIDE, steeredLeft),
                      unitBox("on_the_other_side", {10, 1, 0}, OUTSIDE, steeredLeft),
                      unitBox("far_top_left_corner", {-23, 11, -34}, INTERSECT, steeredLeft)),
    [](const auto& testCase) { return std::string(testCase.param.label); });

TEST(FrustumDefault, PlanesWithoutANormalCullNothing)
{
    const bool saved = viewFrustumCulling;
    viewFrustumCulling = true;
    // With zero normals and distances each point gives 0 for each plane, and 0 has to count as
    // inside.
    const Frustum unset;
    for (const glm::vec3& centre : {glm::vec3(0, 1, 0), glm::vec3(0, 1, 500), glm::vec3(-300, -40, 9)}) {
        EXPECT_EQ(unset.boxInFrustum(worldBox(centre - glm::vec3(0.5f), centre + glm::vec3(0.5f))), INSIDE);
    }
    viewFrustumCulling = saved;
}

TEST_F(FrustumTest, AZeroOrBrokenPlaneNeverCullsWhatOnlyItWouldCull)
{
    // (20, 1, -5) lies outside the right plane alone.
    const BoundingBox beside = worldBox({19.5f, 0.5f, -5.5f}, {20.5f, 1.5f, -4.5f});
    // With all planes intact the box is culled, so the change below comes from the damaged plane.
    ASSERT_EQ(frustum.boxInFrustum(beside), OUTSIDE);
    // A comparison with NaN is false, so a plane must cull on a proven "outside" and not on a
    // failed "inside".
    for (const float broken : {0.0f, std::nanf("")}) {
        Frustum damaged = frustum;
        damaged.planes[2].normal = glm::vec3(broken);
        damaged.planes[2].distance = broken;
        // Asks only that the box is not culled: INSIDE and INTERSECT both pass.
        EXPECT_NE(damaged.boxInFrustum(beside), OUTSIDE) << "normal " << broken;
    }
}

}  // namespace
