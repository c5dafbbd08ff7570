#include "render/frame_renderer.h"

#include "app/camera.h"
#include "app/game_rules.h"
#include "app/game_setup.h"
#include "app/game_state.h"
#include "level/course_builder.h"
#include "level/level.h"
#include "render/draw_order.h"
#include "render/draw_state.h"
#include "render/hud.h"
#include "render/lights.h"
#include "render/scene_target.h"
#include "render/scene_programs.h"
#include "render/shader_program.h"
#include "render/shadow_map.h"
#include "render/shadow_reach.h"
#include "render/texture.h"
#include "scene/draw_obj.h"

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/type_ptr.hpp>

#include <optional>

namespace {

using varn::scene::DrawObj;

glm::vec3 playerBodyOrigin()
{
    btTransform transform;
    player->rigidBody->getMotionState()->getWorldTransform(transform);
    const btVector3& origin = transform.getOrigin();
    return {origin.x(), origin.y(), origin.z()};
}

// What every model of the scene pass shares in one frame.
struct SceneUniforms {
    glm::mat4 view{1.0f};
    glm::mat4 viewProjection{1.0f};
    std::optional<int> shadowLight;
    glm::mat4 lightSpace{1.0f};
    glm::mat4 depthBiasMVP{1.0f};
    ScenePrograms* programs = nullptr;
    const SceneProgram* current = nullptr;
};

// The lights a model's vertices are lit by: all of them, or none for a model
// that cannot show on screen this frame, whose lighting nobody would see.
// A model that draws others (the player with its cap) is always lit.
glm::ivec2 lightRangeFor(const DrawObj& model, const SceneUniforms& frame)
{
    const int all = static_cast<int>(sceneLights.size());
    if (model.children.empty() && outsideView(model, frame.viewProjection)) {
        return glm::ivec2(0, 0);
    }
    return glm::ivec2(0, all);
}

// The cat is black: without a sheen along its outline it would be lost
// against the dark floor. Its cap, drawn with it, shares the sheen.
constexpr float catFurSheen = 1.0f;

// What all models of the frame share, uploaded once to each scene program
// before the first model: a program keeps a uniform's value until it is set
// again, and nothing else sets these between the models of one frame. The
// lights change only when the near sections do, so a program is sent only
// the lights that differ from what it holds.
void uploadFrameUniforms(const SceneUniforms& frame, SceneProgram& program)
{
    const SceneLocations& at = program.at;
    glUseProgram(program.name);
    glUniform1i(at.lightPointsLen, static_cast<GLint>(sceneLights.size()));
    glUniformMatrix4fv(at.viewMatrix, 1, GL_FALSE, glm::value_ptr(frame.view));
    glUniformMatrix4fv(at.projectionMatrix, 1, GL_FALSE, glm::value_ptr(projectionMatrix));
    // The shader cannot tell a stale "activeLight" from a fresh one, so it is
    // told whether this frame's shadow map is valid.
    glUniform1i(at.shadowActive, frame.shadowLight ? 1 : 0);
    if (frame.shadowLight) {
        glUniform1i(at.activeLight, *frame.shadowLight);
        glUniformMatrix4fv(at.depthBiasMVP, 1, GL_FALSE, glm::value_ptr(frame.depthBiasMVP));
    }
    uploadChangedLights(sceneLights, program.lights, program.lightsHeld);
}

// The main loop gives "view_proj" to normalsProgram alone, before the game
// update moves the camera; the variant takes that same value, as the camera
// computed it, not as read back from the driver.
void shareViewProjection(const SceneProgram& variant)
{
    glUseProgram(variant.name);
    glUniformMatrix4fv(variant.at.viewProj, 1, GL_FALSE, glm::value_ptr(uploadedViewProjection()));
}

// A model that draws others (the player with its cap) stays with
// normalsProgram, whose locations its children's uploads use, in every frame;
// so does the player, the one model with a sheen, which the variant lacks.
const SceneProgram& programFor(const DrawObj& model, const SceneUniforms& frame)
{
    if (!model.children.empty() || &model == player) {
        return frame.programs->shadowed;
    }
    if (!frame.shadowLight) {
        return frame.programs->unshadowed;
    }
    const PointLight& light = sceneLights[static_cast<std::size_t>(*frame.shadowLight)];
    return shadowCanReach(model, light, frame.lightSpace) ? frame.programs->shadowed : frame.programs->unshadowed;
}

void useProgramFor(const DrawObj& model, SceneUniforms& frame)
{
    const SceneProgram& program = programFor(model, frame);
    if (&program != frame.current) {
        glUseProgram(program.name);
        frame.current = &program;
    }
}

void uploadModelUniforms(const DrawObj& model, const SceneUniforms& frame)
{
    const SceneLocations& at = frame.current->at;
    glUniform1f(at.transparency, model.texture->transparency);
    glUniform1f(at.sheen, &model == player ? catFurSheen : 0.0f);
    glUniformMatrix4fv(at.modelMatrix, 1, GL_FALSE, glm::value_ptr(model.modelMatrix));
    const glm::ivec2 range = lightRangeFor(model, frame);
    glUniform2i(at.lightRange, range.x, range.y);
}

// The texture on unit 1 (the active unit for the whole model loop), bound
// and its filters set only where they differ from what is there: most
// neighbours in the draw order share a texture, and the filters change with
// F4 and F5 alone.
void bindModelTexture(const DrawObj& model, GLuint& boundOnUnit1)
{
    const GLuint id = model.texture != nullptr ? model.texture->id : 0;
    if (id != boundOnUnit1) {
        glBindTexture(GL_TEXTURE_2D, id);
        boundOnUnit1 = id;
    }
    if (model.texture != nullptr) {
        applySamplingQuality(*model.texture, textureSamplingQuality, mipMappingQuality);
    }
}

void drawModel(DrawObj* model, SceneUniforms& frame, GLuint& boundOnUnit1)
{
    renderedModels.push_back(model);
    bindModelTexture(*model, boundOnUnit1);
    ++modelsCount;
    useProgramFor(*model, frame);
    uploadModelUniforms(*model, frame);
    applyModelDrawState(*model);
    model->draw();
    model->update(deltaTime);
    if (!model->children.empty()) {
        // Its children have bound textures of their own on unit 1.
        boundOnUnit1 = ~GLuint{0};
    }
}

// How the scene reads the shadow map. One texel per fragment: the map's own
// linear filter makes the rasteriser compare four texels for every fragment,
// the dearest part of the scene shader. Outside the map it reads the far
// plane, so whatever the light's view does not cover stays lit without the
// shader testing for it.
GLuint nearestShadowSampler()
{
    // Made once: the game keeps its one GL context for the whole run.
    static GLuint sampler = 0;
    if (sampler == 0) {
        static constexpr GLfloat farPlane[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        glGenSamplers(1, &sampler);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, farPlane);
        glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_FUNC, GL_LESS);
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return sampler;
}

void renderShadowPass(const PointLight& caster, SceneUniforms& frame)
{
    const glm::mat4 lightSpace = computeLightSpaceMatrix(caster);
    renderDepthPass(lightSpace);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowMap->depthTexture);
    glBindSampler(0, nearestShadowSampler());
    frame.lightSpace = lightSpace;
    frame.depthBiasMVP = shadowBiasMatrix() * lightSpace;
}

std::vector<DrawObj*>& drawList()
{
    static std::vector<DrawObj*> models;
    return models;
}

// Every model of the near sections, the player with the first section's, in
// the order they are best drawn in.
const std::vector<DrawObj*>& modelsToDraw(const std::vector<LevelSection*>& sections)
{
    std::vector<DrawObj*>& models = drawList();
    models.clear();
    bool first = true;
    for (LevelSection* section : sections) {
        // The section's own list, not getObjects' copy: this runs every frame.
        models.insert(models.end(), section->objects.begin(), section->objects.end());
        if (first) {
            models.push_back(player);
            first = false;
        }
    }
    sortForDrawing(models, cameraPosition);
    return models;
}

void renderScene()
{
    const glm::vec3 origin = playerBodyOrigin();
    const float z = player->modelMatrix[3][2];

    static SceneUniforms frame;
    // Chosen among last frame's lights: this frame's are gathered below.
    std::optional<PointLight> caster;
    if (const std::optional<int> chosen = chooseShadowLight(z, sceneLights)) {
        caster = sceneLights[static_cast<std::size_t>(*chosen)];
    }
    frame.depthBiasMVP = glm::mat4(1.0f);
    if (caster) {
        renderShadowPass(*caster, frame);
    }
    // The depth pass leaves the window bound; the scene may go elsewhere.
    beginScenePass();

    sceneLights.clear();
    // The game update has already taken last frame's list; starting afresh
    // keeps the list bounded while the game stands still.
    renderedModels.clear();
    glUseProgram(normalsProgram->program);
    frame.view = computeViewMatrix();
    frame.viewProjection = projectionMatrix * frame.view;

    const std::vector<LevelSection*>& sections = currentLevel->nearSectionsAround(z);
    for (LevelSection* section : sections) {
        for (const PointLight* light : section->lights) {
            sceneLights.push_back(*light);
        }
    }
    // The light keeps its shadow wherever it stands in the new list; when its
    // section is no longer near, nothing in this frame is lit by it.
    frame.shadowLight = caster ? findLight(*caster, sceneLights) : std::nullopt;
    frame.programs = &scenePrograms(sceneLights.size());
    shareViewProjection(frame.programs->unshadowed);
    uploadFrameUniforms(frame, frame.programs->unshadowed);
    uploadFrameUniforms(frame, frame.programs->shadowed);
    frame.current = &frame.programs->shadowed;

    // The rules of the near sections see the player as the frame found it,
    // whatever is drawn in between, so they run first. Every near section
    // asks the same of the same place, and a course end once found stays
    // found: one asking for all of them says all there is to say.
    if (!sections.empty()) {
        applySectionRules(origin);
    }
    glActiveTexture(GL_TEXTURE1);
    // Unknown at the start of the frame: the texts and anything else since
    // the last frame may have bound another texture there.
    GLuint boundOnUnit1 = ~GLuint{0};
    for (DrawObj* model : modelsToDraw(sections)) {
        drawModel(model, frame, boundOnUnit1);
    }
    endModelDrawState();
    // The texts draw their glyphs on unit 0 with the glyphs' own filters.
    glBindSampler(0, 0);
    presentScenePass();
}

}  // namespace

void prepareFramesForCourse()
{
    std::size_t models = 1;  // the player
    std::size_t lights = 0;
    for (const LevelSection* section : currentLevel->allSections) {
        models += section->objects.size();
        lights += section->lights.size();
    }
    renderedModels.reserve(models);
    drawList().reserve(models);
    reserveForDrawing(models);
    sceneLights.reserve(lights);
    scenePrograms(lights);
    shadowMap->staticCasters.sections.reserve(currentLevel->allSections.size());
}

void renderFrame()
{
    modelsCount = 0;
    if (!gameEnded) {
        renderScene();
    }
    applyLifeRules();
    renderHud();
}
