#pragma once

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <memory>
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

struct DepthTargets;

// The map's framebuffers and depth textures belong to a set shared by every
// ShadowMap of the same size while any of them lives, and go with the last.
struct ShadowMap {
    GLuint framebuffer = 0;
    GLuint depthTexture = 0;
    int width = 1024;
    int height = 1024;
    StaticCasterDepth staticCasters;
    std::shared_ptr<const DepthTargets> targets;

    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;
};

// Fills the ShadowMap that shadowMap points to, with the depth targets of a
// map that still lives if there is one: new ones cost the software
// rasteriser the first touch of every page of two 4 MB textures.
bool initShadowMap();
// Adds a reference to the depth targets while some map uses them, so that
// they outlive it: a restart frees the previous game before it builds the
// next one, which takes them over.
void holdLiveShadowMaps(std::vector<std::shared_ptr<const void>>& held);
// Perspective (90 degrees, near 2, far 100) times the light's look-at view.
glm::mat4 computeLightSpaceMatrix(const PointLight& light);
// Clip space -1..1 to texture space 0..1.
glm::mat4 shadowBiasMatrix();
// Depth of the current sections and the player into the map, then back to the window.
void renderDepthPass(const glm::mat4& lightSpaceMatrix);
