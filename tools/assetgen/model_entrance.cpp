#include "atlas_surface.h"
#include "layout.h"
#include "models.h"
#include "tunnel.h"

#include <algorithm>
#include <vector>

namespace assetgen {

namespace {

using namespace layout;
using namespace atlas;

// The course starts 17 units behind the gate section's start. The camera
// stands 7.5 units behind that at the start of a game, and can turn until it
// looks a little backward, so the entrance runs on past it and is closed
// there by a wall.
constexpr float courseStart = sectionLength;
constexpr float entranceEnd = courseStart + 11.0f;
// About two units between grid lines, as in the tube: the light is worked out
// at the corners.
constexpr float step = 2.2f;

std::vector<float> alongEntrance() {
    return repeatLines(courseStart, entranceEnd, -courseStart / textureRepeat, -entranceEnd / textureRepeat, step);
}

// Across the floor, meeting the start section's floor strips.
std::vector<float> across() {
    return mergeLines(repeatLines(-halfWidth, halfWidth, -halfWidth / textureRepeat, halfWidth / textureRepeat, step),
                      tunnel::floorStripEdges());
}

// Lines along the vault from wall to wall, meeting the tube's: its bricks
// climb from both walls to the crown, so the repeats are counted from each side.
std::vector<float> overTheVault() {
    const float half = tunnel::vaultHalfArc();
    const float atWall = wallTop / textureRepeat;
    const float atCrown = (wallTop + half) / textureRepeat;
    const std::vector<float> lines = mergeLines(repeatLines(-half, 0.0f, atWall, atCrown, step),
                                                repeatLines(0.0f, half, atCrown, atWall, step));
    return mergeLines(lines, tunnel::vaultArcs());
}

// The wall behind the camera, facing the course, up to the vault. It reaches
// a little into the walls and below the floor, so that no crack opens along
// the corners.
void addClosingWall(Mesh& mesh) {
    constexpr float overlap = 0.1f;
    const float side = halfWidth + overlap;
    const std::vector<float> lines = repeatLines(-side, side, -side / textureRepeat, side / textureRepeat, step);
    const auto point = [](float x, float y) {
        Vertex vertex;
        vertex.position = {x, y, entranceEnd};
        vertex.normal = {0.0f, 0.0f, -1.0f};
        vertex.uv = {x / textureRepeat, y / textureRepeat};
        return vertex;
    };
    // Up to the last edge of a repeat below the vault, then a row that follows the vault.
    const float rowsTop = 2.0f * textureRepeat;
    addAtlasSurface(mesh, lines, repeatLines(-overlap, rowsTop, -overlap / textureRepeat, rowsTop / textureRepeat, step),
                    [&](float x, float y) { return point(x, y); }, titleBricks);
    addAtlasSurface(mesh, lines, {0.0f, 1.0f},
                    [&](float x, float t) { return point(x, rowsTop + (ceilingHeight(x) + 0.05f - rowsTop) * t); },
                    titleBricks);
}

}  // namespace

Mesh buildEntrance() {
    Mesh mesh;
    const std::vector<float> along = alongEntrance();
    addAtlasSurface(mesh, across(), along, [](float x, float z) { return tunnel::floorPoint(x, 0.0f, z); },
                    titleCobbles);
    const std::vector<float> up =
        mergeLines(repeatLines(0.0f, wallTop, 0.0f, wallTop / textureRepeat, step), tunnel::wallHeights());
    for (const float side : {-1.0f, 1.0f}) {
        addAtlasSurface(mesh, along, up, [side](float z, float y) { return tunnel::wallPoint(side, y, z); },
                        titleBricks);
    }
    addAtlasSurface(mesh, overTheVault(), along,
                    [](float arc, float z) { return tunnel::vaultPoint(arc, z, false); }, titleBricks);
    addClosingWall(mesh);
    return mesh;
}

}  // namespace assetgen
