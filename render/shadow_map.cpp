#include "render/shadow_map.h"

#include "app/entry.h"
#include "app/game_setup.h"
#include "level/course_builder.h"
#include "level/level.h"
#include "render/lights.h"
#include "render/shader_program.h"
#include "scene/draw_obj.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace {

using varn::scene::DrawObj;

// A depth texture of the map's size, with the framebuffer that draws into it.
void makeDepthTarget(GLuint& framebuffer, GLuint& texture, int width, int height)
{
    glGenFramebuffers(1, &framebuffer);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, width, height, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LESS);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Basketballs spin, so they are drawn anew every frame with the player.
bool moves(const DrawObj& model) { return model.name == "collect_item"; }

// The depth of the near sections' models that move, or of those that stand still.
void drawSectionDepth(const std::vector<LevelSection*>& sections, bool moving)
{
    for (LevelSection* section : sections) {
        for (DrawObj* model : section->objects) {
            if (moves(*model) == moving) {
                model->drawDepth();
            }
        }
    }
}

bool staticDepthIsFor(const StaticCasterDepth& cache, const glm::mat4& lightSpaceMatrix,
                      const std::vector<LevelSection*>& sections)
{
    return cache.valid && cache.lightSpaceMatrix == lightSpaceMatrix && cache.sections == sections;
}

void drawStaticDepth(StaticCasterDepth& cache, const glm::mat4& lightSpaceMatrix,
                     const std::vector<LevelSection*>& sections)
{
    glBindFramebuffer(GL_FRAMEBUFFER, cache.framebuffer);
    glClear(GL_DEPTH_BUFFER_BIT);
    drawSectionDepth(sections, false);
    cache.valid = true;
    cache.lightSpaceMatrix = lightSpaceMatrix;
    cache.sections = sections;
}

void copyStaticDepth(const ShadowMap& map)
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, map.staticCasters.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, map.framebuffer);
    glBlitFramebuffer(0, 0, map.width, map.height, 0, 0, map.width, map.height, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, map.framebuffer);
}

// The player once, however many sections are near: its depth is the same
// every time it is drawn.
void drawMovingDepth(const std::vector<LevelSection*>& sections)
{
    drawSectionDepth(sections, true);
    if (!sections.empty()) {
        player->drawDepth();
    }
}

}  // namespace

struct DepthTargets {
    int width = 0;
    int height = 0;
    GLuint framebuffer = 0;
    GLuint depthTexture = 0;
    GLuint staticFramebuffer = 0;
    GLuint staticDepthTexture = 0;

    DepthTargets() = default;
    ~DepthTargets()
    {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &depthTexture);
        glDeleteFramebuffers(1, &staticFramebuffer);
        glDeleteTextures(1, &staticDepthTexture);
    }
    DepthTargets(const DepthTargets&) = delete;
    DepthTargets& operator=(const DepthTargets&) = delete;
};

namespace {

std::weak_ptr<const DepthTargets> liveTargets;

std::shared_ptr<const DepthTargets> depthTargets(int width, int height)
{
    std::shared_ptr<const DepthTargets> kept = liveTargets.lock();
    if (kept && kept->width == width && kept->height == height) {
        return kept;
    }
    auto made = std::make_shared<DepthTargets>();
    made->width = width;
    made->height = height;
    makeDepthTarget(made->framebuffer, made->depthTexture, width, height);
    makeDepthTarget(made->staticFramebuffer, made->staticDepthTexture, width, height);
    liveTargets = made;
    return made;
}

}  // namespace

ShadowMap::~ShadowMap() = default;

bool initShadowMap()
{
    ShadowMap& map = *shadowMap;
    map.width = 1024;
    map.height = 1024;
    map.targets = depthTargets(map.width, map.height);
    map.framebuffer = map.targets->framebuffer;
    map.depthTexture = map.targets->depthTexture;
    map.staticCasters.framebuffer = map.targets->staticFramebuffer;
    map.staticCasters.depthTexture = map.targets->staticDepthTexture;
    // What the previous game's map held was drawn for its course.
    map.staticCasters.valid = false;
    return true;
}

void holdLiveShadowMaps(std::vector<std::shared_ptr<const void>>& held)
{
    if (std::shared_ptr<const DepthTargets> targets = liveTargets.lock()) {
        held.push_back(std::move(targets));
    }
}

glm::mat4 computeLightSpaceMatrix(const PointLight& light)
{
    // The odd up vector turns the map upside down; the bias matrix does not
    // care, since the same matrix both writes and reads the map.
    const glm::mat4 view =
        glm::lookAt(light.position, light.position + light.spotDirection, glm::vec3(0.0f, -10.0f, 0.0f));
    const float aspect = static_cast<float>(windowWidth) / static_cast<float>(windowHeight);
    const glm::mat4 projection = glm::perspective(glm::half_pi<float>(), aspect, 2.0f, 100.0f);
    return projection * view * glm::mat4(1.0f);
}

glm::mat4 shadowBiasMatrix()
{
    return glm::mat4(0.5f, 0.0f, 0.0f, 0.0f,
                     0.0f, 0.5f, 0.0f, 0.0f,
                     0.0f, 0.0f, 0.5f, 0.0f,
                     0.5f, 0.5f, 0.5f, 1.0f);
}

void renderDepthPass(const glm::mat4& lightSpaceMatrix)
{
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(4.0f, 0.0f);

    glUseProgram(depthProgram->program);
    glViewport(0, 0, shadowMap->width, shadowMap->height);
    // One program draws the whole pass: the matrix, once set, serves every model.
    glUniformMatrix4fv(depthProgram->uniformLocation("lightSpaceMatrix"), 1, GL_FALSE,
                       glm::value_ptr(lightSpaceMatrix));

    const std::vector<LevelSection*>& sections = currentLevel->currentSections();
    StaticCasterDepth& cache = shadowMap->staticCasters;
    if (!staticDepthIsFor(cache, lightSpaceMatrix, sections)) {
        drawStaticDepth(cache, lightSpaceMatrix, sections);
    }
    copyStaticDepth(*shadowMap);
    drawMovingDepth(sections);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    // No clear of the window here: the main loop has cleared it at the top of
    // the frame and the pass drew only into the map. A second full-window
    // clear costs a software rasteriser a noticeable share of the frame.
    glCullFace(GL_BACK);
}
