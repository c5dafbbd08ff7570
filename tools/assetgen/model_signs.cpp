#include "layout.h"
#include "models.h"
#include "shapes.h"
#include "tunnel.h"

#include <cmath>
#include <iterator>
#include <vector>

namespace assetgen {

namespace {

using namespace layout;
using namespace atlas;

constexpr float boardThickness = 0.08f;

// A board whose front faces +z with the picture on it once, upright
// (v = 0 at the bottom edge); the back and edges take the border colour.
void addSignBoard(Mesh& mesh, const glm::vec2& min, const glm::vec2& max, float frontZ, const UvRect& picture) {
    const glm::vec3 low(min.x, min.y, frontZ - boardThickness);
    const glm::vec3 high(max.x, max.y, frontZ);
    addPlane(mesh, {low.x, low.y, high.z}, {high.x - low.x, 0.0f, 0.0f}, {0.0f, high.y - low.y, 0.0f}, 4, 2,
             [&](const glm::vec3&, float s, float t) { return picture.at(s, t); });
    const UvRect edge = signEdge(picture);
    addBox(mesh, low, high, [&](const glm::vec3&, float s, float t) { return edge.at(s, t); }, BoxAll & ~BoxPosZ);
}

// Painted iron, one repeat of its picture per four units.
glm::vec2 metalUv(const glm::vec3& p, float, float) {
    return {(p.x + p.z) / 4.0f, p.y / 4.0f};
}

// The tunnel runs on past the end of the exit section into an iron-lined
// chamber, closed by a bulkhead wall. The wall stands beyond the exit light
// (z = -17, y = 10), so the light falls on it, on its door and on the sign.
constexpr float wallZ = -20.0f;
constexpr float doorHalfWidth = 1.5f;
constexpr float doorHeight = 4.0f;
constexpr float doorDepth = 0.6f;

// The chamber's walls, vault and floor, lined with iron. Where they meet the
// tube they have corners on its lines; the floor runs on under the wall to
// the door leaf.
void addChamber(Mesh& mesh) {
    const std::vector<float> along = {-sectionLength, 0.5f * (wallZ - sectionLength), wallZ};
    const std::vector<float>& heights = tunnel::wallHeights();
    for (const float side : {-1.0f, 1.0f}) {
        addSurface(mesh, tunnel::gaps(along), tunnel::gaps(heights), [&](float s, float t) {
            return tunnel::wallPoint(side, tunnel::lineAt(heights, t), tunnel::lineAt(along, s));
        });
    }
    const std::vector<float> arcs = tunnel::vaultArcs();
    addSurface(mesh, tunnel::gaps(arcs), tunnel::gaps(along), [&](float s, float t) {
        return tunnel::vaultPoint(tunnel::lineAt(arcs, s), tunnel::lineAt(along, t), false);
    });
    const std::vector<float> strips = tunnel::floorStripEdges();
    const std::vector<float> underTheDoor = {-sectionLength, wallZ - doorDepth};
    addSurface(mesh, tunnel::gaps(strips), 1, [&](float s, float t) {
        return tunnel::floorPoint(tunnel::lineAt(strips, s), 0.0f, tunnel::lineAt(underTheDoor, t));
    });
}

// The wall reaches a little into the chamber's walls and below its floor, so
// that no crack opens along the corners.
void addEndWall(Mesh& mesh) {
    // Column edges fall on the door's sides; the rows are fine enough for the
    // pool of the exit light above the door.
    constexpr float overlap = 0.1f;
    const float edges[] = {-halfWidth - overlap, -5.2f, -3.9f, -2.7f, -doorHalfWidth, 0.0f,
                           doorHalfWidth,        2.7f,  3.9f,  5.2f,  halfWidth + overlap};
    constexpr int rows = 10;
    for (std::size_t column = 0; column + 1 < std::size(edges); ++column) {
        const float x0 = edges[column];
        const float x1 = edges[column + 1];
        const bool inDoorway = x0 >= -doorHalfWidth && x1 <= doorHalfWidth;
        const float bottom = inDoorway ? doorHeight : -overlap;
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
// above the height a running player reaches. The model stands only in the
// gate section, so it also carries the entrance behind the course's start.
Mesh buildTitleShield() {
    Mesh mesh;
    constexpr float halfWidthOfSign = 3.2f;
    constexpr float bottom = 10.6f;
    constexpr float top = 12.2f;
    constexpr float z = -8.0f;
    addSignBoard(mesh, {-halfWidthOfSign, bottom}, {halfWidthOfSign, top}, z, titlePicture);
    const UvRect edge = signEdge(titlePicture);
    for (const float x : {-2.2f, 2.2f}) {
        addBox(mesh, {x - 0.04f, top, z - 0.06f}, {x + 0.04f, ceilingHeight(x) + 0.05f, z - 0.02f},
               [&](const glm::vec3&, float s, float t) { return edge.at(s, t); },
               BoxNegX | BoxPosX | BoxNegZ | BoxPosZ);
    }
    mesh.append(buildEntrance());
    return mesh;
}

// The end of the course: an iron chamber beyond the last section, closed by a
// bulkhead wall with a door in it.
Mesh buildExit() {
    Mesh mesh;
    addChamber(mesh);
    addEndWall(mesh);
    addDoorway(mesh);
    addButtresses(mesh);
    return mesh;
}

// The green EXIT sign high above the door, just in front of the wall, where
// the exit light falls on it most.
Mesh buildExitShield() {
    Mesh mesh;
    addSignBoard(mesh, {-2.0f, 6.5f}, {2.0f, 8.5f}, wallZ + 0.15f, exitPicture);
    return mesh;
}

}  // namespace assetgen
