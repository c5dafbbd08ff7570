#include "layout.h"
#include "models.h"
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

using namespace layout;

// Ground texture laid flat: the same world point always gets the same texel,
// so neighbouring sections and the parts of the gap floor line up.
glm::vec2 groundUv(const glm::vec3& p, float, float) {
    return {p.x / textureRepeat, -p.z / textureRepeat};
}

// A level stretch of floor across the whole width between two z values, cut
// into strips one unit wide that run the whole stretch along z. The game's
// physics pushes a sphere back from every mesh edge it passes over (it does
// not smooth internal edges), so no edge of a surface the player runs on may
// cross the running direction: a floor of 1 x 1 quads costs a running player
// a third of its speed and throws it sideways. The walls keep a grid of about
// two units for the lamps' light.
void addFloorStrip(Mesh& mesh, float y, float nearZ, float farZ) {
    addPlane(mesh, {-halfWidth, y, nearZ}, {2.0f * halfWidth, 0.0f, 0.0f}, {0.0f, 0.0f, farZ - nearZ},
             static_cast<int>(2.0f * halfWidth), 1, groundUv);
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

// The ramp is run up, so it is cut into strips along its slope like the floor.
void addRamp(Mesh& mesh) {
    addPlane(mesh, {-halfWidth, pitBottom, rampFootZ()}, {2.0f * halfWidth, 0.0f, 0.0f},
             {0.0f, -pitBottom, rampTopZ() - rampFootZ()}, static_cast<int>(2.0f * halfWidth), 1, groundUv);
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
