// What one frame draws, counts and uploads.
#include "app/game_setup.h"
#include "app/game_state.h"
#include "level/course_builder.h"
#include "render/frame_renderer.h"
#include "render/hud.h"
#include "render/lights.h"
#include "render/scene_target.h"
#include "render/scene_programs.h"
#include "render/shader_program.h"
#include "render/shadow_map.h"
#include "render/shadow_reach.h"
#include "render/texture.h"
#include "scene/draw_obj.h"
#include "support/body_placement.h"
#include "support/game_fixture.h"
#include "support/test_level.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

class FrameRenderer : public GameTest {
protected:
    GLint uploadedActiveLight() const
    {
        GLint value = -1;
        glGetUniformiv(normalsProgram->program, normalsProgram->uniformLocation("activeLight"), &value);
        return value;
    }
    GLint uploadedInteger(const char* name) const
    {
        GLint value = -1;
        glGetUniformiv(normalsProgram->program, normalsProgram->uniformLocation(name), &value);
        return value;
    }
    glm::mat4 uploadedDepthBias() const
    {
        glm::mat4 value(0.0f);
        glGetUniformfv(normalsProgram->program, normalsProgram->uniformLocation("DepthBiasMVP"),
                       glm::value_ptr(value));
        return value;
    }
    void plantSentinels() const
    {
        glUseProgram(normalsProgram->program);
        glUniform1i(normalsProgram->uniformLocation("activeLight"), 99);
        glUniformMatrix4fv(normalsProgram->uniformLocation("DepthBiasMVP"), 1, GL_FALSE,
                           glm::value_ptr(sentinelMatrix));
    }
    const glm::mat4 sentinelMatrix{7.0f};
};

TEST_F(FrameRenderer, CountsEveryModelOfTheNearSectionsAndThePlayerOnce)
{
    const auto level = makeTestLevel({3, 4});
    const LevelSwap swap(level.get());
    renderFrame();
    EXPECT_EQ(modelsCount, 8);
    EXPECT_EQ(renderedModels.size(), 8u);
    EXPECT_EQ(std::count(renderedModels.begin(), renderedModels.end(), player), 1);
    // Paused or not started, the list does not grow from frame to frame.
    renderFrame();
    EXPECT_EQ(renderedModels.size(), 8u);
}

TEST_F(FrameRenderer, DrawsNothingOnceTheGameHasEnded)
{
    renderFrame();
    ASSERT_GT(modelsCount, 0);
    renderedModels.clear();
    gameEnded = true;
    renderFrame();
    EXPECT_EQ(modelsCount, 0);
    EXPECT_TRUE(renderedModels.empty());
}

std::vector<std::string> passes;

void recordTexts(const std::string&, float, float, float, const glm::vec3&)
{
    if (passes.empty() || passes.back() != "texts") {
        passes.push_back("texts");
    }
}

// Where a target stands in the frame: what has been drawn when it is called.
struct RecordingTarget final : SceneTarget {
    void beginScene() override
    {
        passes.push_back(std::string("begin: depth ") + (shadowMap->staticCasters.valid ? "drawn" : "not drawn") +
                         ", " + std::to_string(modelsCount) + " models");
    }
    void presentScene() override { passes.push_back("present: " + std::to_string(modelsCount) + " models"); }
};

// A target takes the scene pass between the depth pass and the first model,
// and puts it on the window before the first text; a frame without a scene
// does not call it.
TEST_F(FrameRenderer, TheSceneTargetTakesTheScenePassBetweenTheDepthPassAndTheTexts)
{
    SceneTarget* const shipped = sceneTarget();
    RecordingTarget target;
    setSceneTarget(&target);
    hudTextDrawer = recordTexts;
    renderFrame();  // the reset left no lights to choose a shadow light from
    passes.clear();
    shadowMap->staticCasters.valid = false;
    renderFrame();
    const std::vector<std::string> expected = {"begin: depth drawn, 0 models",
                                               "present: " + std::to_string(modelsCount) + " models", "texts"};
    EXPECT_EQ(passes, expected);
    EXPECT_GT(modelsCount, 0);

    passes.clear();
    gameEnded = true;
    renderFrame();
    EXPECT_EQ(passes, std::vector<std::string>{"texts"});
    hudTextDrawer = nullptr;
    setSceneTarget(shipped);
}

TEST_F(FrameRenderer, ShadowFollowsTheLightsOfThePreviousFrame)
{
    // The reset emptied the light list, so the first frame has no shadow
    // light and leaves the shadow uniforms alone, though the gate's spot is near.
    plantSentinels();
    renderFrame();
    EXPECT_EQ(uploadedActiveLight(), 99);
    EXPECT_EQ(uploadedDepthBias(), sentinelMatrix);
    ASSERT_FALSE(sceneLights.empty());

    renderFrame();
    EXPECT_EQ(uploadedActiveLight(), 0) << "the gate spot comes first in the list";
    EXPECT_NE(uploadedDepthBias(), sentinelMatrix);
}

TEST_F(FrameRenderer, AFrameWithoutNearLightsHasNoShadowNextFrame)
{
    const auto level = makeTestLevel({2, 2});
    renderFrame();  // fills the list from the real course
    {
        const LevelSwap swap(level.get());
        renderFrame();  // shadow from the course's lights; the list is now empty
        EXPECT_TRUE(sceneLights.empty());
        plantSentinels();
        renderFrame();
        EXPECT_EQ(uploadedActiveLight(), 99);
        GLint lights = -1;
        glGetUniformiv(normalsProgram->program, normalsProgram->uniformLocation("lightPointsLen"), &lights);
        EXPECT_EQ(lights, 0);
    }
}

PointLight spotAt(float z)
{
    PointLight light;
    light.position = glm::vec3(-5.0f, 4.0f, z);
    light.spotDirection = glm::vec3(1.0f, -0.5f, -0.2f);
    light.diffuse = glm::vec4(1.0f);
    light.spotCutoff = 50.0f;
    return light;
}

// The near sections change between the choice and the upload: the first
// section drops out, so the chosen spot moves from second to first place in
// the list, and the light that takes its old place must not get the shadow.
TEST_F(FrameRenderer, TheShadowStaysWithItsLightWhenTheNearSectionsChange)
{
    PointLight lamp = spotAt(-5.0f);
    lamp.spotCutoff = 100.0f;  // never casts the shadow
    const auto level = makeTestLevel({2, 2, 2}, {{lamp}, {spotAt(-10.0f)}, {spotAt(-5.0f)}});
    const LevelSwap swap(level.get());
    renderFrame();
    ASSERT_EQ(sceneLights.size(), 3u);
    const PointLight chosen = sceneLights[1];

    placeBody(*player, glm::vec3(0.0f, 1.0f, -30.0f));
    ASSERT_EQ(chooseShadowLight(player->modelMatrix[3][2], sceneLights), 1);
    renderFrame();
    ASSERT_EQ(sceneLights.size(), 2u) << "the first section is still near";
    EXPECT_EQ(uploadedActiveLight(), 0);
    EXPECT_EQ(sceneLights[0].position, chosen.position);
    EXPECT_EQ(uploadedDepthBias(), shadowBiasMatrix() * computeLightSpaceMatrix(chosen));
}

// The cap is drawn by the player, not by the draw loop; it samples with the
// chosen filters all the same.
TEST_F(FrameRenderer, TheCapSamplesWithTheChosenFilters)
{
    varn::scene::DrawObj* cap = player->getChildren().front();
    for (LevelSection* section : currentLevel->allSections) {
        for (varn::scene::DrawObj* object : section->getObjects()) {
            ASSERT_NE(object->getTexture()->id, cap->getTexture()->id) << "the cap shares its picture";
        }
    }
    struct Case {
        int textureMode;
        int mipMapMode;
        GLint minFilter;
        GLint magFilter;
    };
    for (const Case& c : {Case{0, 0, GL_NEAREST, GL_NEAREST}, Case{0, 2, GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST},
                          Case{1, 2, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR}}) {
        textureSamplingQuality = c.textureMode;
        mipMappingQuality = c.mipMapMode;
        renderFrame();
        GLint minFilter = 0;
        GLint magFilter = 0;
        glBindTexture(GL_TEXTURE_2D, cap->getTexture()->id);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        EXPECT_EQ(minFilter, c.minFilter) << c.textureMode << " " << c.mipMapMode;
        EXPECT_EQ(magFilter, c.magFilter) << c.textureMode << " " << c.mipMapMode;
    }
}

// The filters change with F4 and F5 alone, so a frame sets them only when
// the chosen modes differ from those a texture was last given: a filter set
// behind the renderer's back survives a frame, and a new choice reaches it.
TEST_F(FrameRenderer, SetsATexturesFiltersOnlyWhenTheChoiceChanges)
{
    renderFrame();
    varn::scene::DrawObj* floor = currentLevel->getSections().front()->getFloor();
    const auto minFilter = [&] {
        glBindTexture(GL_TEXTURE_2D, floor->getTexture()->id);
        GLint filter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
        return filter;
    };
    ASSERT_EQ(minFilter(), GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    renderFrame();
    EXPECT_EQ(minFilter(), GL_NEAREST) << "set again although nothing was switched";
    mipMappingQuality = 2;
    renderFrame();
    EXPECT_EQ(minFilter(), GL_LINEAR_MIPMAP_LINEAR);
}

TEST_F(FrameRenderer, AFrameWithoutAShadowLightDarkensNoLight)
{
    const auto dark = makeTestLevel({2, 2});
    renderFrame();  // gathers the course's lights
    renderFrame();  // and casts the gate spot's shadow
    ASSERT_EQ(uploadedInteger("shadowActive"), 1);
    {
        const LevelSwap swap(dark.get());
        renderFrame();  // gathers no lights
    }
    // Back on the course its lights are near again, but none was gathered
    // last frame: no shadow light, no map. The stale "activeLight" still
    // names the gate spot, so the scene must be told the map is not valid.
    renderFrame();
    ASSERT_GT(uploadedInteger("lightPointsLen"), 0);
    EXPECT_EQ(uploadedInteger("shadowActive"), 0);
}

// A spot at the origin shining along +x with a 40 degree cut-off; the cat
// (about a unit across) placed around it. Only a box clearly outside the
// cone, or clearly beside or behind the light's view, is out of reach.
TEST_F(FrameRenderer, TheShadowLightReachesOnlyWhatItsConeAndViewCouldDarken)
{
    PointLight spot;
    spot.position = glm::vec3(0.0f);
    spot.spotDirection = glm::vec3(1.0f, 0.0f, 0.0f);
    spot.spotCutoff = 40.0f;
    const glm::mat4 lightSpace = computeLightSpaceMatrix(spot);
    struct Case {
        const char* label;
        glm::vec3 at;
        float cutoff;
        bool reached;
    };
    const Case cases[] = {
        {"in the beam", {10.0f, 0.0f, 0.0f}, 40.0f, true},
        {"on the cone's edge", {10.0f, 8.4f, 0.0f}, 40.0f, true},
        {"beside the cone, inside the view", {10.0f, 0.0f, 11.0f}, 30.0f, false},
        {"beside the cone of a wider spot", {10.0f, 0.0f, 11.0f}, 60.0f, true},
        {"beside the view of a lamp shining all round", {2.0f, 0.0f, 10.0f}, 95.0f, false},
        {"behind the light", {-10.0f, 0.0f, 0.0f}, 95.0f, false},
        {"round the light itself", {0.0f, 0.0f, 0.0f}, 40.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        spot.spotCutoff = c.cutoff;
        player->modelMatrix = glm::translate(glm::mat4(1.0f), c.at);
        EXPECT_EQ(shadowCanReach(*player, spot, lightSpace), c.reached);
    }

    // A model that stays put keeps its verdict only while the light does:
    // turned round, the spot has the box in the beam behind it.
    spot.spotCutoff = 40.0f;
    player->modelMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(-10.0f, 0.0f, 0.0f));
    ASSERT_FALSE(shadowCanReach(*player, spot, lightSpace));
    spot.spotDirection = glm::vec3(-1.0f, 0.0f, 0.0f);
    EXPECT_TRUE(shadowCanReach(*player, spot, computeLightSpaceMatrix(spot)));
}

// At the gate the spot casts the cat's shadow while much of the near
// sections lies outside its cone: those models are drawn with the variant
// that skips the map, the rest and the player with normalsProgram. Each
// model's light range is uploaded to the program it is drawn with.
std::set<GLuint> programsUsed;
PFNGLUNIFORM2IPROC realUniform2i = nullptr;
void GLAPIENTRY recordProgramOfModel(GLint location, GLint v0, GLint v1)
{
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    programsUsed.insert(static_cast<GLuint>(current));
    realUniform2i(location, v0, v1);
}

TEST_F(FrameRenderer, ModelsTheShadowLightCannotReachAreDrawnWithoutTheMap)
{
    placeBody(*player, glm::vec3(0.0f, 1.0f, -19.5f));
    renderFrame();
    renderFrame();
    ASSERT_EQ(uploadedInteger("shadowActive"), 1);
    const ScenePrograms& programs = scenePrograms(0);
    ASSERT_NE(programs.unshadowed.name, programs.shadowed.name);

    programsUsed.clear();
    realUniform2i = glUniform2i;
    glUniform2i = recordProgramOfModel;
    renderFrame();
    glUniform2i = realUniform2i;
    EXPECT_EQ(programsUsed.count(programs.shadowed.name), 1u);
    EXPECT_EQ(programsUsed.count(programs.unshadowed.name), 1u);
}

}  // namespace
