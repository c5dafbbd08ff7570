/*
 * Checks the view and projection matrices built from the global camera state, first as plain
 * numbers and then as a shader receives them. The view tests set position, pitch and yaw, call
 * computeViewMatrix and look at where chosen world points land in eye space, where the camera
 * looks along negative z. The last test needs a GL context and reads the uploaded product back
 * from the program. Since the globals outlive each test, whatever a test changes has to be put
 * back, or the check of the start values would depend on test order.
 */
#include "app/camera.h"

#include "app/game_setup.h"
#include "render/shader_program.h"
#include "support/gl_fixture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <memory>

namespace {

constexpr float sixtyDegrees = 1.0471976f;
constexpr float startAspect = 1024.0f / 768.0f;

TEST(CameraStart, HoldsTheSetupValuesBeforeAnySetup)
{
    EXPECT_EQ(cameraPosition, glm::vec3(0.0f, 2.5f, 7.5f));
    EXPECT_FLOAT_EQ(cameraPitch, 0.125f);
    EXPECT_FLOAT_EQ(cameraYaw, 0.0f);
    EXPECT_FLOAT_EQ(projectionFovY, sixtyDegrees);
    EXPECT_FLOAT_EQ(projectionAspect, startAspect);
    EXPECT_FLOAT_EQ(projectionNear, 0.1f);
    EXPECT_FLOAT_EQ(projectionFar, 40.0f);
    // This entry is 1 / tan(fovY / 2), and 1 / tan(30 degrees) is the square root of 3, about
    // 1.732. The matrix must therefore match its parameters before this test makes any call to
    // setPerspective.
    EXPECT_NEAR(projectionMatrix[1][1], std::sqrt(3.0f), 1e-5f);
}

// Puts the camera where the game setup does and restores the globals after.
class CameraTest : public ::testing::Test {
protected:
    // The projection globals are not saved here; a test that changes them has to restore them
    // itself.
    void SetUp() override
    {
        savedPosition = cameraPosition;
        savedPitch = cameraPitch;
        savedYaw = cameraYaw;
        cameraPosition = glm::vec3(0.0f, 2.5f, 7.5f);
        cameraPitch = 0.125f;
        cameraYaw = 0.0f;
    }
    void TearDown() override
    {
        cameraPosition = savedPosition;
        cameraPitch = savedPitch;
        cameraYaw = savedYaw;
    }

    glm::vec3 savedPosition{0.0f};
    float savedPitch = 0.0f;
    float savedYaw = 0.0f;
};

TEST_F(CameraTest, EyeMapsToTheEyeSpaceOrigin)
{
    for (const float yaw : {0.0f, 0.7f, -2.0f}) {
        cameraYaw = yaw;
        cameraPosition = glm::vec3(1.5f, 2.5f, -30.0f);
        // The eye reaches the origin for any yaw only if the view subtracts the position before it
        // rotates. In the other order the rotated position would leave an offset.
        const glm::vec4 eye = computeViewMatrix() * glm::vec4(cameraPosition, 1.0f);
        EXPECT_NEAR(glm::length(glm::vec3(eye)), 0.0f, 1e-5f) << "yaw " << yaw;
        EXPECT_FLOAT_EQ(eye.w, 1.0f);
    }
}

TEST_F(CameraTest, LooksAlongNegativeZAndAPositivePitchLooksDown)
{
    cameraPosition = glm::vec3(0.0f);
    cameraPitch = 0.0f;
    // With position, pitch and yaw all zero the view is the identity, so the point keeps its
    // coordinates.
    const glm::vec4 ahead = computeViewMatrix() * glm::vec4(0.0f, 0.0f, -10.0f, 1.0f);
    EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-5f);
    EXPECT_NEAR(ahead.z, -10.0f, 1e-5f);

    cameraPitch = 0.125f;
    // A point straight ahead at eye height now sits above the centre of view,
    // and one below it, along (0, -sin, -cos), sits on the view axis.
    const glm::vec4 level = computeViewMatrix() * glm::vec4(0.0f, 0.0f, -10.0f, 1.0f);
    // The expected height is 10 * sin(0.125), about 1.25.
    EXPECT_GT(level.y, 0.0f);
    const glm::vec3 down(0.0f, -std::sin(0.125f), -std::cos(0.125f));
    const glm::vec4 axis = computeViewMatrix() * glm::vec4(down * 10.0f, 1.0f);
    EXPECT_NEAR(axis.x, 0.0f, 1e-5f);
    EXPECT_NEAR(axis.y, 0.0f, 1e-5f);
    EXPECT_NEAR(axis.z, -10.0f, 1e-5f);
}

// Steering turns the pitched camera about the world's vertical: the view axis
// follows the yaw and the horizon stays level. Pitch first and yaw second
// would roll the picture as soon as the player steers.
TEST_F(CameraTest, ATurnedPitchedCameraLooksAlongItsYawWithALevelHorizon)
{
    const float rows[][2] = {{0.125f, 0.6f}, {0.125f, -1.0f}, {0.4f, 1.15f}};
    cameraPosition = glm::vec3(2.0f, 3.0f, -40.0f);
    for (const auto& [pitch, yaw] : rows) {
        SCOPED_TRACE(::testing::Message() << "pitch " << pitch << ", yaw " << yaw);
        cameraPitch = pitch;
        cameraYaw = yaw;
        const glm::mat4 view = computeViewMatrix();
        // Turning right by the yaw, then down by the pitch.
        const glm::vec3 axis(std::sin(yaw) * std::cos(pitch), -std::sin(pitch), -std::cos(yaw) * std::cos(pitch));
        // The axis has length 1, so a point ten units along it must land at (0, 0, -10) in eye
        // space.
        const glm::vec4 ahead = view * glm::vec4(cameraPosition + axis * 10.0f, 1.0f);
        EXPECT_NEAR(ahead.x, 0.0f, 1e-4f);
        EXPECT_NEAR(ahead.y, 0.0f, 1e-4f);
        EXPECT_NEAR(ahead.z, -10.0f, 1e-4f);
        // Two far points at eye height, either side of the view axis, appear
        // at the same height on screen.
        const glm::vec3 level(std::sin(yaw), 0.0f, -std::cos(yaw));
        // A horizontal unit vector at right angles to level, pointing to the camera's right; at
        // yaw 0 it is (1, 0, 0).
        const glm::vec3 side(std::cos(yaw), 0.0f, std::sin(yaw));
        const glm::vec4 left = view * glm::vec4(cameraPosition + (level - side * 0.5f) * 30.0f, 1.0f);
        const glm::vec4 right = view * glm::vec4(cameraPosition + (level + side * 0.5f) * 30.0f, 1.0f);
        // Dividing by the depth -z gives the height on screen. Without roll both points give
        // tan(pitch), about 0.423 for the row with pitch 0.4, since moving sideways changes
        // neither y nor z in eye space.
        EXPECT_NEAR(left.y / -left.z, right.y / -right.z, 1e-4f) << "the horizon rolls";
        // The signs of x rule out a mirrored view, which the height comparison would accept.
        EXPECT_LT(left.x, 0.0f);
        EXPECT_GT(right.x, 0.0f);
    }
}

TEST_F(CameraTest, PerspectiveOfSixtyDegreesAndItsStoredParameters)
{
    // The fixture leaves the projection alone, so its four parameters are kept here for the call
    // that ends the test.
    const float savedFov = projectionFovY;
    const float savedAspect = projectionAspect;
    const float savedNear = projectionNear;
    const float savedFar = projectionFar;
    const float aspect = 800.0f / 600.0f;
    const glm::mat4 projection = setPerspective(sixtyDegrees, aspect, 0.1f, 40.0f);

    EXPECT_NEAR(projection[1][1], std::sqrt(3.0f), 1e-5f);
    EXPECT_NEAR(projection[0][0], std::sqrt(3.0f) / aspect, 1e-5f);
    // Indices are column first, then row. With near 0.1 and far 40 this is -40.1 / 39.9, about
    // -1.005, and the entry at [3][2] is -8 / 39.9, about -0.2005. Together they map the near
    // plane to depth -1 and the far plane to 1 after the division by w, which the -1 at [2][3]
    // sets to -z.
    EXPECT_NEAR(projection[2][2], -(40.0f + 0.1f) / (40.0f - 0.1f), 1e-6f);
    EXPECT_FLOAT_EQ(projection[2][3], -1.0f);
    EXPECT_NEAR(projection[3][2], -(2.0f * 40.0f * 0.1f) / (40.0f - 0.1f), 1e-6f);
    EXPECT_FLOAT_EQ(projection[3][3], 0.0f);
    EXPECT_EQ(projection, projectionMatrix);
    EXPECT_FLOAT_EQ(projectionFovY, sixtyDegrees);
    EXPECT_FLOAT_EQ(projectionAspect, aspect);
    EXPECT_FLOAT_EQ(projectionNear, 0.1f);
    EXPECT_FLOAT_EQ(projectionFar, 40.0f);

    // Going through setPerspective restores the matrix along with the parameters.
    setPerspective(savedFov, savedAspect, savedNear, savedFar);
}

class CameraUpload : public GlTest {};

TEST_F(CameraUpload, ViewProjectionGoesToTheScenePrograms)
{
    auto scene = std::make_unique<ShaderProgram>("../Shader/normals.vert", "../Shader/normals.frag", "");
    ShaderProgram* const savedProgram = normalsProgram;
    normalsProgram = scene.get();
    // With no program bound beforehand, finding the scene program current afterwards shows that
    // the upload bound it.
    glUseProgram(0);
    cameraPosition = glm::vec3(1.0f, 2.5f, -20.0f);
    cameraYaw = 0.3f;

    uploadViewProjection();

    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), scene->program);
    glm::mat4 uploaded(0.0f);
    glGetUniformfv(scene->program, glGetUniformLocation(scene->program, "view_proj"), glm::value_ptr(uploaded));
    // The view applies first and the projection second, so the projection stands on the left.
    const glm::mat4 expected = projectionMatrix * computeViewMatrix();
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_FLOAT_EQ(uploaded[c][r], expected[c][r]) << "[" << c << "][" << r << "]";
        }
    }
    // The global pointer goes back before scene is destroyed at the end of the test; otherwise it
    // would dangle for later tests.
    normalsProgram = savedProgram;
    glUseProgram(0);
    cameraPosition = glm::vec3(0.0f, 2.5f, 7.5f);
    cameraYaw = 0.0f;
}

}  // namespace
