#pragma once

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <vector>

struct PointLight;
class LevelSection;

// The depth of everything that never moves, as the shadow light sees it:
// drawn once for a light-space matrix and a set of near sections, and copied
// into the shadow map each frame before what moves is drawn over it.
struct StaticCasterDepth {
    GLuint framebuffer = 0;
    GLuint depthTexture = 0;
    bool valid = false;
    glm::mat4 lightSpaceMatrix{1.0f};
    std::vector<LevelSection*> sections;
};

struct ShadowMap {
    GLuint framebuffer = 0;
    GLuint depthTexture = 0;
    int width = 1024;
    int height = 1024;
    StaticCasterDepth staticCasters;

    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;
};

// Fills the ShadowMap that shadowMap points to.
bool initShadowMap();
// Perspective (90 degrees, near 2, far 100) times the light's look-at view.
glm::mat4 computeLightSpaceMatrix(const PointLight& light);
// Clip space -1..1 to texture space 0..1.
glm::mat4 shadowBiasMatrix();
// Depth of the current sections and the player into the map, then back to the window.
void renderDepthPass(const glm::mat4& lightSpaceMatrix);
