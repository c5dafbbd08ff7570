#pragma once
// The scene program and its variant without the shadow-map read, each with
// the locations of its uniforms, looked up by name once for as long as the
// program lives rather than once a frame.

#include "render/lights.h"

#include <GL/glew.h>

#include <memory>
#include <vector>

struct ShaderProgram;

// Where the per-model and per-frame uniforms live in one scene program.
struct SceneLocations {
    GLint transparency = -1;
    GLint lightPointsLen = -1;
    GLint modelMatrix = -1;
    GLint viewMatrix = -1;
    GLint projectionMatrix = -1;
    GLint viewProj = -1;
    GLint shadowActive = -1;
    GLint activeLight = -1;
    GLint depthBiasMVP = -1;
    GLint lightRange = -1;
    GLint sheen = -1;
};

struct SceneProgram {
    const ShaderProgram* program = nullptr;
    GLuint name = 0;  // the GL program the locations were looked up in
    SceneLocations at;
    std::vector<LightLocations> lights;
    // The lights the program holds as uniforms now, by index.
    std::vector<PointLight> lightsHeld;
};

struct ScenePrograms {
    SceneProgram shadowed;    // normalsProgram itself
    // Built from the same files without the shadow-map read and without the
    // sheen: fewer values handed from vertex to pixel. For the models the
    // shadow light cannot reach, the player and its cap excepted.
    SceneProgram unshadowed;
};

// Builds the variant with the game's own programs, before its first frame.
// A restart holds the linked programs over only until its setup ends, so a
// variant built later, at the first frame, would be compiled and linked again.
void buildScenePrograms();

// The pair for the current normalsProgram, with the locations of at least
// `lightCount` lights. The variant is built here if the setup did not.
ScenePrograms& scenePrograms(std::size_t lightCount);

// Lets go of the variant and the looked-up locations; the game calls it when
// it frees its own programs, before the GL context goes.
void releaseScenePrograms();
