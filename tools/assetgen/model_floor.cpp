#include "layout.h"
#include "models.h"
#include "shapes.h"

#include <cmath>

namespace assetgen {

namespace {

using namespace layout;

// Ground texture laid flat: the same world point always gets the same texel,
// so neighbouring sections and the parts of the gap floor line up.
glm::vec2 groundUv(const glm::vec3& p, float, float) {
    return {p.x / textureRepeat, -p.z / textureRepeat};
}

// A level strip of floor across the whole width between two z values.
void addFloorStrip(Mesh& mesh, float y, float nearZ, float farZ) {
    const float length = nearZ - farZ;
    const int rows = std::max(1, static_cast<int>(std::lround(length)));
    addPlane(mesh, {-halfWidth, y, nearZ}, {2.0f * halfWidth, 0.0f, 0.0f}, {0.0f, 0.0f, -length},
             static_cast<int>(2.0f * halfWidth), rows, groundUv);
}

// Height of the pit's floor (bottom, then ramp) at a z inside the gap.
float pitProfile(float z) {
    if (z >= rampFootZ()) {
        return pitBottom;
    }
    return std::min(0.0f, pitBottom + (rampFootZ() - z) * rampTan());
}

// A side wall of the pit at x = side * halfWidth between two z values, from the
// pit's floor up to the walking surface, facing into the pit.
void addPitSide(Mesh& mesh, float side, float nearZ, float farZ, int columns) {
    addSurface(mesh, columns, 2, [&](float s, float t) {
        const float z = nearZ + (farZ - nearZ) * s;
        Vertex vertex;
        vertex.position = {side * halfWidth, pitProfile(z) * (1.0f - t), z};
        vertex.normal = {-side, 0.0f, 0.0f};
        vertex.uv = {-z / textureRepeat, vertex.position.y / textureRepeat};
        return vertex;
    });
}

void addRamp(Mesh& mesh) {
    const float run = rampFootZ() - rampTopZ();
    const int rows = static_cast<int>(std::ceil(run / std::cos(rampDegrees * 3.14159265f / 180.0f)));
    addPlane(mesh, {-halfWidth, pitBottom, rampFootZ()}, {2.0f * halfWidth, 0.0f, 0.0f},
             {0.0f, -pitBottom, -run}, static_cast<int>(2.0f * halfWidth), rows, groundUv);
}

}  // namespace

Mesh buildFloor() {
    Mesh mesh;
    addFloorStrip(mesh, 0.0f, 0.0f, -sectionLength);
    return mesh;
}

Mesh buildGapFloor() {
    Mesh mesh;
    addFloorStrip(mesh, 0.0f, 0.0f, gapNearZ);
    // The near edge drops straight down; it faces the far side of the gap.
    addPlane(mesh, {halfWidth, pitBottom, gapNearZ}, {-2.0f * halfWidth, 0.0f, 0.0f}, {0.0f, -pitBottom, 0.0f},
             static_cast<int>(2.0f * halfWidth), 3,
             [](const glm::vec3& p, float, float) { return glm::vec2(p.x / textureRepeat, p.y / textureRepeat); });
    addFloorStrip(mesh, pitBottom, gapNearZ, rampFootZ());
    addRamp(mesh);
    addFloorStrip(mesh, 0.0f, rampTopZ(), -sectionLength);
    for (const float side : {-1.0f, 1.0f}) {
        addPitSide(mesh, side, gapNearZ, rampFootZ(), 3);
        addPitSide(mesh, side, rampFootZ(), rampTopZ(), 6);
    }
    return mesh;
}

Mesh buildWater() {
    Mesh mesh;
    addFloorStrip(mesh, waterLevel, gapNearZ, waterFarZ);
    return mesh;
}

}  // namespace assetgen
