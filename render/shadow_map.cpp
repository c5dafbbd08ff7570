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

ShadowMap::~ShadowMap()
{
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &depthTexture);
}

bool initShadowMap()
{
    ShadowMap& map = *shadowMap;
    map.width = 1024;
    map.height = 1024;
    glGenFramebuffers(1, &map.framebuffer);
    glGenTextures(1, &map.depthTexture);
    glBindTexture(GL_TEXTURE_2D, map.depthTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, map.width, map.height, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LESS);

    glBindFramebuffer(GL_FRAMEBUFFER, map.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.depthTexture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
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
    glBindFramebuffer(GL_FRAMEBUFFER, shadowMap->framebuffer);
    glClear(GL_DEPTH_BUFFER_BIT);

    const GLint lightSpaceLocation = depthProgram->uniformLocation("lightSpaceMatrix");
    for (LevelSection* section : currentLevel->getSections()) {
        std::vector<varn::scene::DrawObj*> models = section->getObjects();
        models.push_back(player);
        for (varn::scene::DrawObj* model : models) {
            glUniformMatrix4fv(lightSpaceLocation, 1, GL_FALSE, glm::value_ptr(lightSpaceMatrix));
            model->drawDepth();
        }
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glCullFace(GL_BACK);
}
