// The shadow map: its texture, the light's matrices and the depth pass agree
// on where a world point lands in the map.
#include "app/entry.h"
#include "app/game_setup.h"
#include "level/course_builder.h"
#include "level/level.h"
#include "render/lights.h"
#include "render/shadow_map.h"
#include "scene/draw_obj.h"
#include "support/body_placement.h"
#include "support/game_fixture.h"
#include "support/test_level.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace {

class ShadowMapTest : public GameTest {};

GLint textureParameter(GLenum name)
{
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

TEST_F(ShadowMapTest, DepthTextureIsAComparingDepthMap)
{
    glBindTexture(GL_TEXTURE_2D, shadowMap->depthTexture);
    GLint width = 0;
    GLint height = 0;
    GLint format = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 1024);
    EXPECT_EQ(format, GL_DEPTH_COMPONENT);
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(textureParameter(GL_TEXTURE_COMPARE_MODE), GL_COMPARE_REF_TO_TEXTURE);
    EXPECT_EQ(textureParameter(GL_TEXTURE_COMPARE_FUNC), GL_LESS);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowMap->framebuffer);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_EQ(shadowBiasMatrix() * glm::vec4(-1.0f, 1.0f, 0.0f, 1.0f), glm::vec4(0.0f, 1.0f, 0.5f, 1.0f));
}

// The light's view, worked out by hand: a light looking along +x with the up
// vector (0, -10, 0) sees world -y as its up and world -z as its right; its
// frustum is 90 degrees high, as wide as the window's aspect, from 2 to 100.
TEST_F(ShadowMapTest, TheLightSeesNinetyDegreesHighFromTwoToAHundredUpsideDown)
{
    PointLight light;
    light.position = glm::vec3(1.0f, 5.0f, -3.0f);
    light.spotDirection = glm::vec3(2.0f, 0.0f, 0.0f);
    const float aspect = static_cast<float>(windowWidth) / static_cast<float>(windowHeight);
    ASSERT_NE(aspect, 1.0f) << "a square window could not tell the aspect from its inverse";
    const glm::mat4 lightSpace = computeLightSpaceMatrix(light);
    const auto ndc = [&](float ahead, float down, float towardMinusZ) {
        const glm::vec4 clip =
            lightSpace * glm::vec4(light.position + glm::vec3(ahead, -down, -towardMinusZ), 1.0f);
        return glm::vec3(clip) / clip.w;
    };
    struct Row {
        const char* label;
        glm::vec3 point;  // ahead, down, toward -z
        glm::vec3 expected;
    };
    const Row rows[] = {
        {"on the near plane", {2.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},
        {"on the far plane", {100.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
        {"top edge, 45 degrees below", {10.0f, 10.0f, 0.0f}, {0.0f, 1.0f, 0.63265306f}},
        {"right edge, toward -z", {10.0f, 0.0f, 10.0f * aspect}, {1.0f, 0.0f, 0.63265306f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const glm::vec3 mapped = ndc(row.point.x, row.point.y, row.point.z);
        EXPECT_NEAR(mapped.x, row.expected.x, 1e-5f);
        EXPECT_NEAR(mapped.y, row.expected.y, 1e-5f);
        EXPECT_NEAR(mapped.z, row.expected.z, 1e-5f);
    }
}

TEST_F(ShadowMapTest, BiasTimesLightSpaceFindsTheTexelTheDepthPassWrote)
{
    // One section of floor, lit from above and ahead of the player.
    const auto level = makeTestLevel({2});
    const LevelSwap swap(level.get());
    PointLight light;
    light.position = glm::vec3(0.0f, 10.0f, -8.0f);
    light.spotDirection = glm::vec3(0.0f, -1.0f, -0.5f);
    const glm::mat4 lightSpace = computeLightSpaceMatrix(light);
    renderDepthPass(lightSpace);

    std::vector<float> depths(1024 * 1024);
    glBindTexture(GL_TEXTURE_2D, shadowMap->depthTexture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, depths.data());
    const auto depthAt = [&](const glm::vec4& mapped) {
        const int x = static_cast<int>(mapped.x / mapped.w * 1024.0f);
        const int y = static_cast<int>(mapped.y / mapped.w * 1024.0f);
        EXPECT_TRUE(x >= 0 && x < 1024 && y >= 0 && y < 1024) << "point outside the map";
        return x >= 0 && x < 1024 && y >= 0 && y < 1024 ? depths[static_cast<std::size_t>(y * 1024 + x)] : -1.0f;
    };

    int checked = 0;
    for (const glm::vec3& onFloor : {glm::vec3(1.0f, 0.0f, -14.0f), glm::vec3(-3.0f, 0.0f, -12.0f),
                                    glm::vec3(4.0f, 0.0f, -16.0f)}) {
        const glm::vec4 mapped = shadowBiasMatrix() * lightSpace * glm::vec4(onFloor, 1.0f);
        ASSERT_GT(mapped.w, 0.0f);
        const float u = mapped.x / mapped.w;
        const float v = mapped.y / mapped.w;
        ASSERT_TRUE(u > 0.0f && u < 1.0f && v > 0.0f && v < 1.0f) << "point outside the light's view";
        EXPECT_NEAR(depthAt(mapped), mapped.z / mapped.w, 2e-3) << onFloor.x << " " << onFloor.z;
        ++checked;
    }
    EXPECT_EQ(checked, 3);
    // Beyond the open end of the section nothing was drawn: the cleared far depth.
    EXPECT_FLOAT_EQ(depthAt(shadowBiasMatrix() * lightSpace * glm::vec4(0.0f, 0.0f, -30.0f, 1.0f)), 1.0f);
}

// The depth pass keeps the depth of what never moves from one frame to the
// next. Whatever changed between two passes, the map must be the one a pass
// with nothing kept would draw, and the change must show in it.
struct Change {
    const char* name;
    // Changes the scene after a first pass with `light`; returns the light-space matrix of the second.
    glm::mat4 (*apply)(const glm::mat4& light);
};

void PrintTo(const Change& change, std::ostream* os) { *os << change.name; }

std::vector<float> mapDepths()
{
    std::vector<float> depths(1024 * 1024);
    glBindTexture(GL_TEXTURE_2D, shadowMap->depthTexture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, depths.data());
    return depths;
}

PointLight gateSpot()
{
    PointLight light;
    light.position = glm::vec3(-6.0f, 4.0f, -17.0f);
    light.spotDirection = glm::vec3(1.0f, -0.1f, -0.4f);
    return light;
}

class KeptDepth : public ShadowMapTest, public ::testing::WithParamInterface<Change> {};

TEST_P(KeptDepth, GivesTheMapAPassWithNothingKeptWouldDraw)
{
    // The cat in the gate spot's view, the sections near it.
    placeBody(*player, glm::vec3(0.0f, 1.0f, -19.0f));
    currentLevel->getNearSections(-19.0f);
    const glm::mat4 first = computeLightSpaceMatrix(gateSpot());
    renderDepthPass(first);
    const std::vector<float> before = mapDepths();

    const glm::mat4 second = GetParam().apply(first);
    renderDepthPass(second);
    const std::vector<float> kept = mapDepths();
    shadowMap->staticCasters.valid = false;
    renderDepthPass(second);
    const std::vector<float> fresh = mapDepths();

    EXPECT_TRUE(kept == fresh) << "the map differs from one drawn afresh";
    EXPECT_FALSE(kept == before) << "the change should show in the map";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeptDepth,
    ::testing::Values(Change{"ThePlayerMoves",
                             [](const glm::mat4& light) {
                                 placeBody(*player, glm::vec3(2.0f, 1.0f, -21.0f));
                                 return light;
                             }},
                      Change{"ABasketballTurns",
                             [](const glm::mat4& light) {
                                 for (varn::scene::DrawObj* ball : currentBasketballs()) {
                                     ball->modelMatrix = glm::translate(ball->modelMatrix, glm::vec3(0.0f, 0.5f, 0.0f));
                                 }
                                 return light;
                             }},
                      Change{"TheLightMoves",
                             [](const glm::mat4&) {
                                 PointLight moved = gateSpot();
                                 moved.position.z -= 0.5f;
                                 return computeLightSpaceMatrix(moved);
                             }},
                      Change{"TheNearSectionsChange",
                             [](const glm::mat4& light) {
                                 currentLevel->getNearSections(-40.0f);
                                 return light;
                             }}),
    [](const ::testing::TestParamInfo<Change>& param) { return std::string(param.param.name); });

// The window as the main loop left it: the pass draws into the map alone,
// so it neither clears nor touches what the window holds.
TEST_F(ShadowMapTest, TheDepthPassPutsTheWindowBackAsRenderTargetAndLeavesItsPixels)
{
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glViewport(0, 0, 10, 10);
    PointLight light;
    light.position = glm::vec3(-6.0f, 4.0f, -17.0f);
    light.spotDirection = glm::vec3(1.0f, -0.1f, -0.4f);
    renderDepthPass(computeLightSpaceMatrix(light));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], windowWidth);
    EXPECT_EQ(viewport[3], windowHeight);
    GLint framebuffer = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    EXPECT_EQ(framebuffer, 0);
    GLubyte pixel[4] = {};
    glReadPixels(windowWidth / 2, windowHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 255);
    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
}

}  // namespace
