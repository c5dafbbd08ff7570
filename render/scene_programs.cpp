#include "render/scene_programs.h"

#include "app/game_setup.h"
#include "render/shader_program.h"

namespace {

// The files setupGame builds normalsProgram from.
constexpr const char* sceneVertexPath = "../Shader/normals.vert";
constexpr const char* sceneFragmentPath = "../Shader/normals.frag";

SceneLocations lookUpSceneLocations(const ShaderProgram& program)
{
    SceneLocations at;
    at.transparency = program.uniformLocation("transparency");
    at.lightPointsLen = program.uniformLocation("lightPointsLen");
    at.modelMatrix = program.uniformLocation("modelMatrix");
    at.viewMatrix = program.uniformLocation("viewMatrix");
    at.projectionMatrix = program.uniformLocation("projectionMatrix");
    at.viewProj = program.uniformLocation("view_proj");
    at.shadowActive = program.uniformLocation("shadowActive");
    at.activeLight = program.uniformLocation("activeLight");
    at.depthBiasMVP = program.uniformLocation("DepthBiasMVP");
    at.lightRange = program.uniformLocation("lightRange");
    at.sheen = program.uniformLocation("sheen");
    return at;
}

// The record and its GL program together name what was looked up: a restart
// may build a new record at an old address, or hand a record another program.
void follow(SceneProgram& entry, const ShaderProgram& program, std::size_t lightCount)
{
    if (entry.program != &program || entry.name != program.program) {
        entry = SceneProgram{&program, program.program, lookUpSceneLocations(program), {}, {}};
    }
    if (entry.lights.size() < lightCount) {
        lookUpLightLocations(program, lightCount, entry.lights);
        entry.lightsHeld.reserve(lightCount);
    }
}

std::unique_ptr<ShaderProgram> buildUnshadowed()
{
    auto variant = std::make_unique<ShaderProgram>(sceneVertexPath, sceneFragmentPath, "",
                                                   "#define SHADOW_OUT_OF_REACH\n#define WITHOUT_SHEEN\n");
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    glUseProgram(variant->program);
    glUniform1i(variant->uniformLocation("diffuseTexture"), 1);
    glUseProgram(static_cast<GLuint>(current));
    return variant;
}

// Built with the game's own programs and released with them, while the GL
// context is still there. A restart holds the linked programs over
// (holdLivePrograms) until its setup is done, so the next game's variant,
// built within that setup, links nothing anew.
ScenePrograms programs;
std::unique_ptr<ShaderProgram> unshadowedVariant;

}  // namespace

void buildScenePrograms()
{
    if (!unshadowedVariant) {
        unshadowedVariant = buildUnshadowed();
    }
}

ScenePrograms& scenePrograms(std::size_t lightCount)
{
    buildScenePrograms();
    follow(programs.shadowed, *normalsProgram, lightCount);
    follow(programs.unshadowed, *unshadowedVariant, lightCount);
    return programs;
}

void releaseScenePrograms()
{
    programs = ScenePrograms{};
    unshadowedVariant.reset();
}
