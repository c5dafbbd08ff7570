#include "render/shadow_reach.h"

#include "render/lights.h"
#include "scene/draw_obj.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Corners = std::array<glm::vec3, 8>;

// The shader works in single precision; these margins keep every point that
// the CPU calls "out" out on the GPU as well.
constexpr float coneMarginDegrees = 1.0f;
constexpr float viewMargin = 0.02f;

Corners worldCorners(const varn::scene::DrawObj& model)
{
    Corners corners{};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        corners[i] = glm::vec3(model.modelMatrix * glm::vec4(model.boundingBox.localCorners[i], 1.0f));
    }
    return corners;
}

// The box's bounding sphere seen from the light: the sphere's edge must lie
// beyond the cut-off angle, where the shader's spot factor is exactly zero.
bool outsideCone(const Corners& corners, const PointLight& light)
{
    if (light.spotCutoff >= 90.0f) {
        return false;
    }
    glm::vec3 centre(0.0f);
    for (const glm::vec3& corner : corners) {
        centre += corner / static_cast<float>(corners.size());
    }
    float radius = 0.0f;
    for (const glm::vec3& corner : corners) {
        radius = std::max(radius, glm::length(corner - centre));
    }
    const glm::vec3 toCentre = centre - light.position;
    const float distance = glm::length(toCentre);
    if (distance <= radius) {
        return false;
    }
    const float axisAngle = std::acos(std::clamp(glm::dot(toCentre / distance, glm::normalize(light.spotDirection)),
                                                 -1.0f, 1.0f));
    const float sphereAngle = std::asin(radius / distance);
    return glm::degrees(axisAngle - sphereAngle) > light.spotCutoff + coneMarginDegrees;
}

// Every corner beyond one side of the light's view (the map's border reads
// "lit") and before its far plane, or every corner behind the light (the
// shader counts that as lit). Each test is a half-space, so what holds for
// the corners holds for every point of the box.
bool outsideLightView(const Corners& corners, const glm::mat4& lightSpace)
{
    std::array<glm::vec4, 8> clip{};
    for (std::size_t i = 0; i < clip.size(); ++i) {
        clip[i] = lightSpace * glm::vec4(corners[i], 1.0f);
    }
    const auto all = [&](auto test) { return std::all_of(clip.begin(), clip.end(), test); };
    if (all([](const glm::vec4& p) { return p.w < -viewMargin; })) {
        return true;
    }
    const bool beforeFarPlane = all([](const glm::vec4& p) { return p.z < (1.0f - viewMargin) * p.w; });
    if (!beforeFarPlane) {
        return false;
    }
    for (int axis = 0; axis < 2; ++axis) {
        for (const float side : {-1.0f, 1.0f}) {
            if (all([&](const glm::vec4& p) { return side * p[axis] > (1.0f + viewMargin) * p.w; })) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

namespace {

bool verdictHolds(const varn::scene::ShadowReachVerdict& verdict, const varn::scene::DrawObj& model,
                  const PointLight& light, const glm::mat4& lightSpace)
{
    return verdict.known && verdict.modelMatrix == model.modelMatrix && verdict.lightSpace == lightSpace &&
           verdict.lightPosition == light.position && verdict.spotDirection == light.spotDirection &&
           verdict.spotCutoff == light.spotCutoff;
}

}  // namespace

bool shadowCanReach(const varn::scene::DrawObj& model, const PointLight& light, const glm::mat4& lightSpace)
{
    // Most of a frame's models never move, and the shadow light changes only
    // as the player passes the lamps: comparing what the verdict was worked
    // out for costs far less than the sixteen corner products and the angles.
    varn::scene::ShadowReachVerdict& verdict = model.shadowReach;
    if (!verdictHolds(verdict, model, light, lightSpace)) {
        const Corners corners = worldCorners(model);
        verdict.reaches = !outsideCone(corners, light) && !outsideLightView(corners, lightSpace);
        verdict.modelMatrix = model.modelMatrix;
        verdict.lightSpace = lightSpace;
        verdict.lightPosition = light.position;
        verdict.spotDirection = light.spotDirection;
        verdict.spotCutoff = light.spotCutoff;
        verdict.known = true;
    }
    return verdict.reaches;
}
