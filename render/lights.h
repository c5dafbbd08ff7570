#pragma once

#include <glm/glm.hpp>

#include <array>
#include <optional>
#include <vector>

struct ShaderProgram;

struct PointLight {
    glm::vec3 position{0.0f};
    glm::vec4 diffuse{0.0f};
    glm::vec4 specular{0.0f};
    float constantAttenuation = 0.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
    float spotCutoff = 0.0f;  // degrees; 90 or more never casts the shadow
    float spotExponent = 0.0f;
    glm::vec3 spotDirection{0.0f};
    float intensity = 0.0f;
};

// The lights of the sections near the player in the latest scene pass.
extern std::vector<PointLight> sceneLights;

// The first light with -10 < playerZ - position.z < 40 and a cut-off below 90.
std::optional<int> chooseShadowLight(float playerZ, const std::vector<PointLight>& lights);
// Where `light` stands in `lights` (the first entry equal to it in every
// member), or nothing when it is not there.
std::optional<int> findLight(const PointLight& light, const std::vector<PointLight>& lights);
// Writes every entry as "pointLights[i]...." into normalsProgram.
void uploadLights(const std::vector<PointLight>& lights);

// Where one light's ten members live in a program, in the order of PointLight.
using LightLocations = std::array<int, 10>;
// Looks up the members of the first `count` lights of `program` into `table`
// (one entry per light). Once a frame is enough: the models of a frame all
// draw with the same program.
void lookUpLightLocations(const ShaderProgram& program, std::size_t count, std::vector<LightLocations>& table);
// uploadLights through a table from lookUpLightLocations for the current program.
void uploadLights(const std::vector<PointLight>& lights, const std::vector<LightLocations>& table);
// The same, for only those lights that differ from what `held` says the
// current program holds at their index; `held` then says what it holds.
void uploadChangedLights(const std::vector<PointLight>& lights, const std::vector<LightLocations>& table,
                         std::vector<PointLight>& held);
