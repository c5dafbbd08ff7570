/*
 * Picks the light that casts the shadow and sends point lights to a shader program as uniforms.
 * Uniform names are formatted once per light index and turned into a table of locations, through
 * which the uploads then write. glUniform calls act on the program in use, so the table has to
 * come from the program that is current at the upload. The incremental upload also keeps a copy of
 * what was sent and skips lights equal to it.
 */
#include "render/lights.h"

#include "app/game_setup.h"
#include "render/shader_program.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

std::vector<PointLight> sceneLights;

namespace {

// Both bounds are exclusive and apply to playerZ minus the light's z: with the player at z = 100,
// lights between z = 60 and z = 110 qualify.
constexpr float shadowReachBehind = -10.0f;
constexpr float shadowReachAhead = 40.0f;
constexpr float shadowMaxCutoff = 90.0f;

// The order is shared with Member and with the slots of LightLocations: a pattern moved here
// without its enumerator would send values to the wrong uniform.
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
    // Fills every index up to the asked one, so a first call with 3 formats 0 to 3. The returned
    // reference holds only until a later call grows the table, since push_back may move the
    // entries.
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
    // List order decides, not distance: an earlier light in range wins over a nearer one further
    // on.
    for (std::size_t i = 0; i < lights.size(); ++i) {
        const float d = playerZ - lights[i].position.z;
        if (d > shadowReachBehind && d < shadowReachAhead && lights[i].spotCutoff < shadowMaxCutoff) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

namespace {

// Compares exactly, without a tolerance, so the smallest change makes a light count as different.
// A member missing from this list could change without uploadChangedLights sending it.
bool sameLight(const PointLight& a, const PointLight& b)
{
    return a.position == b.position && a.diffuse == b.diffuse && a.specular == b.specular &&
           a.constantAttenuation == b.constantAttenuation && a.linearAttenuation == b.linearAttenuation &&
           a.quadraticAttenuation == b.quadraticAttenuation && a.spotCutoff == b.spotCutoff &&
           a.spotExponent == b.spotExponent && a.spotDirection == b.spotDirection && a.intensity == b.intensity;
}

}  // namespace

std::optional<int> findLight(const PointLight& light, const std::vector<PointLight>& lights)
{
    for (std::size_t i = 0; i < lights.size(); ++i) {
        if (sameLight(lights[i], light)) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

void lookUpLightLocations(const ShaderProgram& program, std::size_t count, std::vector<LightLocations>& table)
{
    table.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const MemberNames& names = namesFor(static_cast<int>(i));
        for (std::size_t m = 0; m < names.size(); ++m) {
            // A name that is not an active uniform gives -1, and glUniform calls ignore that
            // location.
            table[i][m] = program.uniformLocation(names[m]);
        }
    }
}

namespace {

void uploadLight(const PointLight& light, const LightLocations& at)
{
    glUniform3f(at[Position], light.position.x, light.position.y, light.position.z);
    glUniform4f(at[Diffuse], light.diffuse.r, light.diffuse.g, light.diffuse.b, light.diffuse.a);
    glUniform4f(at[Specular], light.specular.r, light.specular.g, light.specular.b, light.specular.a);
    glUniform1f(at[Constant], light.constantAttenuation);
    glUniform1f(at[Linear], light.linearAttenuation);
    glUniform1f(at[Quadratic], light.quadraticAttenuation);
    glUniform1f(at[Cutoff], light.spotCutoff);
    glUniform1f(at[Exponent], light.spotExponent);
    glUniform3f(at[Direction], light.spotDirection.x, light.spotDirection.y, light.spotDirection.z);
    glUniform1f(at[Intensity], light.intensity);
}

}  // namespace

void uploadLights(const std::vector<PointLight>& lights, const std::vector<LightLocations>& table)
{
    for (std::size_t i = 0; i < lights.size() && i < table.size(); ++i) {
        uploadLight(lights[i], table[i]);
    }
}

void uploadChangedLights(const std::vector<PointLight>& lights, const std::vector<LightLocations>& table,
                         std::vector<PointLight>& held)
{
    const std::size_t count = std::min(lights.size(), table.size());
    // An index beyond what is held holds nothing known yet.
    const std::size_t known = std::min(held.size(), count);
    // The known count is taken before this growth, because the entries added here are defaults
    // that were never sent. With 3 held and 5 to send, lights 3 and 4 are uploaded without
    // comparing. The list never shrinks: entries past the count still describe what the program
    // holds.
    held.resize(std::max(held.size(), count));
    for (std::size_t i = 0; i < count; ++i) {
        if (i >= known || !sameLight(held[i], lights[i])) {
            uploadLight(lights[i], table[i]);
            held[i] = lights[i];
        }
    }
}

void uploadLights(const std::vector<PointLight>& lights)
{
    if (normalsProgram == nullptr) {
        return;
    }
    static std::vector<LightLocations> table;
    // normalsProgram is not bound here, so it must already be in use.
    lookUpLightLocations(*normalsProgram, lights.size(), table);
    uploadLights(lights, table);
}
