#include "render/frame_renderer.h"

#include "app/camera.h"
#include "app/game_rules.h"
#include "app/game_setup.h"
#include "app/game_state.h"
#include "level/course_builder.h"
#include "level/level.h"
#include "render/hud.h"
#include "render/lights.h"
#include "render/shader_program.h"
#include "render/shadow_map.h"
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
    glm::mat4 view;
    std::optional<int> shadowLight;
    glm::mat4 depthBiasMVP{1.0f};
};

void uploadModelUniforms(const DrawObj& model, const SceneUniforms& frame)
{
    const ShaderProgram& program = *normalsProgram;
    glUniform1f(program.uniformLocation("transparency"), model.texture->transparency);
    glUniform1i(program.uniformLocation("lightPointsLen"), static_cast<GLint>(sceneLights.size()));
    glUniformMatrix4fv(program.uniformLocation("modelMatrix"), 1, GL_FALSE, glm::value_ptr(model.modelMatrix));
    glUniformMatrix4fv(program.uniformLocation("viewMatrix"), 1, GL_FALSE, glm::value_ptr(frame.view));
    glUniformMatrix4fv(program.uniformLocation("projectionMatrix"), 1, GL_FALSE,
                       glm::value_ptr(projectionMatrix));
    // The shader cannot tell a stale "activeLight" from a fresh one, so it is
    // told whether this frame's shadow map is valid.
    glUniform1i(program.uniformLocation("shadowActive"), frame.shadowLight ? 1 : 0);
    if (frame.shadowLight) {
        glUniform1i(program.uniformLocation("activeLight"), *frame.shadowLight);
        glUniformMatrix4fv(program.uniformLocation("DepthBiasMVP"), 1, GL_FALSE,
                           glm::value_ptr(frame.depthBiasMVP));
    }
    uploadLights(sceneLights);
}

void drawModel(DrawObj* model, const SceneUniforms& frame)
{
    renderedModels.push_back(model);
    model->bindTexture();
    applySamplingQuality(textureSamplingQuality, mipMappingQuality);
    ++modelsCount;
    uploadModelUniforms(*model, frame);
    model->draw();
    model->update(deltaTime);
}

void renderShadowPass(SceneUniforms& frame)
{
    if (!frame.shadowLight) {
        return;
    }
    const glm::mat4 lightSpace = computeLightSpaceMatrix(sceneLights[static_cast<std::size_t>(*frame.shadowLight)]);
    renderDepthPass(lightSpace);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowMap->depthTexture);
    frame.depthBiasMVP = shadowBiasMatrix() * lightSpace;
}

void renderScene()
{
    const glm::vec3 origin = playerBodyOrigin();
    const float z = player->modelMatrix[3][2];

    SceneUniforms frame;
    // Chosen among last frame's lights: this frame's are gathered below.
    frame.shadowLight = chooseShadowLight(z, sceneLights);
    renderShadowPass(frame);

    sceneLights.clear();
    // The game update has already taken last frame's list; starting afresh
    // keeps the list bounded while the game stands still.
    renderedModels.clear();
    glUseProgram(normalsProgram->program);
    frame.view = computeViewMatrix();

    const std::vector<LevelSection*> sections = currentLevel->getNearSections(z);
    for (LevelSection* section : sections) {
        for (PointLight* light : section->getLights()) {
            sceneLights.push_back(*light);
        }
    }
    bool first = true;
    for (LevelSection* section : sections) {
        std::vector<DrawObj*> models = section->getObjects();
        if (first) {
            models.push_back(player);
            first = false;
        }
        applySectionRules(origin);
        for (DrawObj* model : models) {
            drawModel(model, frame);
        }
    }
}

}  // namespace

void renderFrame()
{
    modelsCount = 0;
    if (!gameEnded) {
        renderScene();
    }
    applyLifeRules();
    renderHud();
}
