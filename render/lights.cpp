#include "render/lights.h"

#include "app/game_setup.h"
#include "render/shader_program.h"

#include <GL/glew.h>

#include <array>
#include <cstdio>
#include <string>

std::vector<PointLight> sceneLights;

namespace {

constexpr float shadowReachBehind = -10.0f;
constexpr float shadowReachAhead = 40.0f;
constexpr float shadowMaxCutoff = 90.0f;

constexpr std::array<const char*, 10> memberPatterns = {
    "pointLights[%d].Position",
    "pointLights[%d].diffuse",
    "pointLights[%d].specular",
    "pointLights[%d].constantAttenuation",
    "pointLights[%d].linearAttenuation",
    "pointLights[%d].quadraticAttenuation",
    "pointLights[%d].spotCutoff",
    "pointLights[%d].spotExponent",
    "pointLights[%d].spotDirection",
    "pointLights[%d].intensity",
};

enum Member { Position, Diffuse, Specular, Constant, Linear, Quadratic, Cutoff, Exponent, Direction, Intensity };

using MemberNames = std::array<std::string, memberPatterns.size()>;

// The names are formatted once per light index and kept: the upload runs for
// every model of every frame.
const MemberNames& namesFor(int index)
{
    static std::vector<MemberNames> table;
    while (static_cast<int>(table.size()) <= index) {
        const int next = static_cast<int>(table.size());
        MemberNames names;
        for (std::size_t m = 0; m < memberPatterns.size(); ++m) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, memberPatterns[m], next);
            names[m] = buffer;
        }
        table.push_back(std::move(names));
    }
    return table[static_cast<std::size_t>(index)];
}

}  // namespace

std::optional<int> chooseShadowLight(float playerZ, const std::vector<PointLight>& lights)
{
    for (std::size_t i = 0; i < lights.size(); ++i) {
        const float d = playerZ - lights[i].position.z;
        if (d > shadowReachBehind && d < shadowReachAhead && lights[i].spotCutoff < shadowMaxCutoff) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

void uploadLights(const std::vector<PointLight>& lights)
{
    if (normalsProgram == nullptr) {
        return;
    }
    const ShaderProgram& program = *normalsProgram;
    for (std::size_t i = 0; i < lights.size(); ++i) {
        const PointLight& light = lights[i];
        const MemberNames& names = namesFor(static_cast<int>(i));
        glUniform3f(program.uniformLocation(names[Position]), light.position.x, light.position.y, light.position.z);
        glUniform4f(program.uniformLocation(names[Diffuse]), light.diffuse.r, light.diffuse.g, light.diffuse.b,
                    light.diffuse.a);
        glUniform4f(program.uniformLocation(names[Specular]), light.specular.r, light.specular.g, light.specular.b,
                    light.specular.a);
        glUniform1f(program.uniformLocation(names[Constant]), light.constantAttenuation);
        glUniform1f(program.uniformLocation(names[Linear]), light.linearAttenuation);
        glUniform1f(program.uniformLocation(names[Quadratic]), light.quadraticAttenuation);
        glUniform1f(program.uniformLocation(names[Cutoff]), light.spotCutoff);
        glUniform1f(program.uniformLocation(names[Exponent]), light.spotExponent);
        glUniform3f(program.uniformLocation(names[Direction]), light.spotDirection.x, light.spotDirection.y,
                    light.spotDirection.z);
        glUniform1f(program.uniformLocation(names[Intensity]), light.intensity);
    }
}
