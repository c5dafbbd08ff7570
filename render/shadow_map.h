#pragma once

#include <GL/glew.h>
#include <glm/glm.hpp>

struct PointLight;

struct ShadowMap {
    GLuint framebuffer = 0;
    GLuint depthTexture = 0;
    int width = 1024;
    int height = 1024;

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
