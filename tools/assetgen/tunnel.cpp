#include "tunnel.h"

#include "layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen::tunnel {

using namespace layout;

Vertex wallPoint(float side, float y, float z) {
    Vertex vertex;
    // Below the floor the wall leans back, clear of the sides of a water gap's pit.
    vertex.position = {side * (halfWidth + std::max(0.0f, -y)), y, z};
    vertex.normal = {-side, 0.0f, 0.0f};
    vertex.uv = {-z / textureRepeat, y / textureRepeat};
    return vertex;
}

float vaultHalfArc() {
    return std::asin(halfWidth / vaultRadius) * vaultRadius;
}

Vertex vaultPoint(float arc, float z, bool outside) {
    const float angle = arc / vaultRadius;
    const glm::vec3 out(std::sin(angle), std::cos(angle), 0.0f);
    const float radius = outside ? vaultRadius + ceilingThickness : vaultRadius;
    Vertex vertex;
    vertex.position = glm::vec3(0.0f, vaultCentreY, z) + out * radius;
    vertex.normal = outside ? out : -out;
    const float fromWall = vaultHalfArc() - std::abs(arc);
    vertex.uv = {-z / textureRepeat, (wallTop + fromWall) / textureRepeat};
    return vertex;
}

Vertex floorPoint(float x, float y, float z) {
    Vertex vertex;
    vertex.position = {x, y, z};
    vertex.normal = {0.0f, 1.0f, 0.0f};
    vertex.uv = {x / textureRepeat, -z / textureRepeat};
    return vertex;
}

int gaps(const std::vector<float>& lines) {
    return static_cast<int>(lines.size()) - 1;
}

float lineAt(const std::vector<float>& lines, float parameter) {
    return lines[static_cast<std::size_t>(std::lround(parameter * static_cast<float>(gaps(lines))))];
}

const std::vector<float>& wallHeights() {
    // Fine round the lamps' height (y = 5) for round pools of light, coarse
    // above and below.
    // The wall reaches a little below the floor: the floor's edge has fewer
    // corners than the wall's foot, and the skirt fills the hairline cracks
    // that such a seam leaves in the picture.
    static const std::vector<float> heights = {-0.2f, 0.0f, 3.2f, 4.4f, 5.6f, 7.0f, wallTop};
    return heights;
}

std::vector<float> vaultArcs() {
    constexpr int steps = 6;
    std::vector<float> arcs;
    for (int i = 0; i <= steps; ++i) {
        arcs.push_back((2.0f * static_cast<float>(i) / steps - 1.0f) * vaultHalfArc());
    }
    return arcs;
}

std::vector<float> floorStripEdges() {
    std::vector<float> edges;
    const int strips = static_cast<int>(2.0f * halfWidth);
    for (int i = 0; i <= strips; ++i) {
        edges.push_back(-halfWidth + 2.0f * halfWidth * static_cast<float>(i) / static_cast<float>(strips));
    }
    return edges;
}

}  // namespace assetgen::tunnel
