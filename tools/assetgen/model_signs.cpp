#include "layout.h"
#include "models.h"
#include "shapes.h"

#include <cmath>
#include <vector>

namespace assetgen {

namespace {

using namespace layout;
using namespace atlas;

constexpr float boardThickness = 0.08f;

// A board whose front faces +z with the picture on it once, upright
// (v = 0 at the bottom edge); the back and edges take the border colour.
void addSignBoard(Mesh& mesh, const glm::vec2& min, const glm::vec2& max, float frontZ) {
    const glm::vec3 low(min.x, min.y, frontZ - boardThickness);
    const glm::vec3 high(max.x, max.y, frontZ);
    addPlane(mesh, {low.x, low.y, high.z}, {high.x - low.x, 0.0f, 0.0f}, {0.0f, high.y - low.y, 0.0f}, 4, 2,
             [](const glm::vec3&, float s, float t) { return signFace.at(s, t); });
    addBox(mesh, low, high, [](const glm::vec3&, float s, float t) { return signEdge.at(s, t); },
           BoxAll & ~BoxPosZ);
}

glm::vec2 metalUv(const glm::vec3& p, float, float) {
    return {(p.x + p.z) / 2.0f, p.y / 2.0f};
}

// The wall across the end of the tunnel, following the vault, with a doorway.
constexpr float wallZ = -16.0f;
constexpr float doorHalfWidth = 1.5f;
constexpr float doorHeight = 4.0f;
constexpr float doorDepth = 0.6f;

void addEndWall(Mesh& mesh) {
    // Column edges fall on the door's sides (every 1.5 units).
    constexpr int columns = 8;
    constexpr int rows = 10;
    for (int column = 0; column < columns; ++column) {
        const float x0 = -halfWidth + 2.0f * halfWidth * static_cast<float>(column) / columns;
        const float x1 = -halfWidth + 2.0f * halfWidth * static_cast<float>(column + 1) / columns;
        const bool inDoorway = x0 >= -doorHalfWidth && x1 <= doorHalfWidth;
        const float bottom = inDoorway ? doorHeight : 0.0f;
        const float top0 = ceilingHeight(x0) + 0.05f;
        const float top1 = ceilingHeight(x1) + 0.05f;
        addSurface(mesh, 1, rows, [&](float s, float t) {
            const float x = x0 + (x1 - x0) * s;
            const float top = top0 + (top1 - top0) * s;
            Vertex vertex;
            vertex.position = {x, bottom + (top - bottom) * t, wallZ};
            vertex.normal = {0.0f, 0.0f, 1.0f};
            vertex.uv = metalUv(vertex.position, s, t);
            return vertex;
        });
    }
}

// Straps across the door leaf and a hand wheel in its middle, so that it reads
// as a bulkhead door and not as more wall.
void addHatchDetails(Mesh& mesh, float back) {
    for (const float y : {0.7f, 2.0f, 3.3f}) {
        addBox(mesh, {-doorHalfWidth, y - 0.12f, back}, {doorHalfWidth, y + 0.12f, back + 0.08f},
               [](const glm::vec3& p, float, float) { return glm::vec2(p.x * 0.25f, 0.9f + p.y * 0.02f); },
               BoxAll & ~BoxNegZ);
    }
    constexpr int rimPoints = 24;
    const glm::vec3 hub(0.0f, 2.0f, back + 0.3f);
    std::vector<glm::vec3> rim;
    std::vector<float> thickness;
    for (int i = 0; i <= rimPoints; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / rimPoints;
        rim.push_back(hub + 0.5f * glm::vec3(std::cos(angle), std::sin(angle), 0.0f));
        thickness.push_back(0.05f);
    }
    addSweep(mesh, rim, thickness, 8, {{0.0f, 0.0f}, {4.0f, 0.25f}});
    for (const float angle : {0.0f, 2.0943951f, 4.1887902f}) {
        const glm::vec3 tip = hub + 0.5f * glm::vec3(std::cos(angle), std::sin(angle), 0.0f);
        addSweep(mesh, {hub, tip}, {0.04f, 0.04f}, 6, {{0.0f, 0.0f}, {1.0f, 0.25f}});
    }
    addSweep(mesh, {{hub.x, hub.y, back}, hub}, {0.06f, 0.06f}, 8, {{0.0f, 0.0f}, {1.0f, 0.1f}});
}

void addDoorway(Mesh& mesh) {
    const float back = wallZ - doorDepth;
    // The recessed door leaf, its rust in larger patches than the wall's, and the reveal round it.
    addPlane(mesh, {-doorHalfWidth, 0.0f, back}, {2.0f * doorHalfWidth, 0.0f, 0.0f}, {0.0f, doorHeight, 0.0f}, 3, 4,
             [](const glm::vec3& p, float, float) { return glm::vec2(0.3f + p.x * 0.08f, 0.6f + p.y * 0.08f); });
    addPlane(mesh, {-doorHalfWidth, 0.0f, wallZ}, {0.0f, 0.0f, -doorDepth}, {0.0f, doorHeight, 0.0f}, 1, 4, metalUv);
    addPlane(mesh, {doorHalfWidth, 0.0f, back}, {0.0f, 0.0f, doorDepth}, {0.0f, doorHeight, 0.0f}, 1, 4, metalUv);
    addPlane(mesh, {-doorHalfWidth, doorHeight, back}, {2.0f * doorHalfWidth, 0.0f, 0.0f}, {0.0f, 0.0f, doorDepth}, 3,
             1, metalUv);
    addHatchDetails(mesh, back);
    // A heavy frame standing out of the wall.
    constexpr float frame = 0.45f;
    constexpr float proud = 0.35f;
    const unsigned visible = BoxAll & ~BoxNegZ;
    addBox(mesh, {-doorHalfWidth - frame, 0.0f, wallZ}, {-doorHalfWidth, doorHeight, wallZ + proud}, metalUv, visible);
    addBox(mesh, {doorHalfWidth, 0.0f, wallZ}, {doorHalfWidth + frame, doorHeight, wallZ + proud}, metalUv, visible);
    addBox(mesh, {-doorHalfWidth - frame, doorHeight, wallZ}, {doorHalfWidth + frame, doorHeight + frame, wallZ + proud},
           metalUv, visible);
}

// Two buttresses that make the wall read as a bulkhead.
void addButtresses(Mesh& mesh) {
    for (const float x : {-4.2f, 4.2f}) {
        const float top = ceilingHeight(std::abs(x) + 0.35f);
        addBox(mesh, {x - 0.35f, 0.0f, wallZ}, {x + 0.35f, top, wallZ + 0.5f}, metalUv, BoxAll & ~BoxNegZ);
    }
}

}  // namespace

// The title sign hangs from the vault across the middle of the gate section,
// above the height a running player reaches.
Mesh buildTitleShield() {
    Mesh mesh;
    constexpr float halfWidthOfSign = 3.2f;
    constexpr float bottom = 10.6f;
    constexpr float top = 12.2f;
    constexpr float z = -8.0f;
    addSignBoard(mesh, {-halfWidthOfSign, bottom}, {halfWidthOfSign, top}, z);
    for (const float x : {-2.2f, 2.2f}) {
        addBox(mesh, {x - 0.04f, top, z - 0.06f}, {x + 0.04f, ceilingHeight(x) + 0.05f, z - 0.02f},
               [](const glm::vec3&, float s, float t) { return signEdge.at(s, t); },
               BoxNegX | BoxPosX | BoxNegZ | BoxPosZ);
    }
    return mesh;
}

// The end of the course: a bulkhead wall that closes the tunnel with a door in it.
Mesh buildExit() {
    Mesh mesh;
    addEndWall(mesh);
    addDoorway(mesh);
    addButtresses(mesh);
    return mesh;
}

// The green EXIT sign above the door, just in front of the wall.
Mesh buildExitShield() {
    Mesh mesh;
    addSignBoard(mesh, {-2.0f, 6.0f}, {2.0f, 8.0f}, wallZ + 0.15f);
    return mesh;
}

}  // namespace assetgen
