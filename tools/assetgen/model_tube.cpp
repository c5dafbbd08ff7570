#include "layout.h"
#include "models.h"
#include "shapes.h"

#include <cmath>

namespace assetgen {

namespace {

using namespace layout;

// Quads of about two units. The lamps' light is worked out per vertex, and two
// units still give round pools; finer quads looked the same and cost frame
// time on a software rasteriser (every triangle is drawn into the shadow map
// and the picture, and lit at each corner).
constexpr int lengthSteps = 9;

// Angle of the vault's edge (where it springs from the wall), measured from straight up.
float springAngle() {
    return std::asin(halfWidth / vaultRadius);
}

// Both walls face into the tunnel; their backs can never be seen and are left out.
void addWall(Mesh& mesh, float side) {
    addSurface(mesh, lengthSteps, 5, [side](float s, float t) {
        Vertex vertex;
        vertex.position = {side * halfWidth, wallTop * t, -sectionLength * s};
        vertex.normal = {-side, 0.0f, 0.0f};
        vertex.uv = {-vertex.position.z / textureRepeat, vertex.position.y / textureRepeat};
        return vertex;
    });
}

// The vault seen from below (inside: faces down) or from above (outside: faces up,
// for the camera that rises through it when the player jumps high).
void addVault(Mesh& mesh, bool outside, int acrossSteps, int alongSteps) {
    const float radius = outside ? vaultRadius + ceilingThickness : vaultRadius;
    addSurface(mesh, acrossSteps, alongSteps, [=](float s, float t) {
        const float angle = (2.0f * s - 1.0f) * springAngle();
        const glm::vec3 out(std::sin(angle), std::cos(angle), 0.0f);
        Vertex vertex;
        vertex.position = glm::vec3(0.0f, vaultCentreY, -sectionLength * t) + out * radius;
        vertex.normal = outside ? out : -out;
        // The bricks climb from each wall and meet at the crown.
        const float fromWall = (springAngle() - std::abs(angle)) * vaultRadius;
        vertex.uv = {-vertex.position.z / textureRepeat, (wallTop + fromWall) / textureRepeat};
        return vertex;
    });
}

// The cut edge of the vault's thickness above each wall.
void addVaultRim(Mesh& mesh, float side) {
    const glm::vec3 direction(side * std::sin(springAngle()), std::cos(springAngle()), 0.0f);
    const glm::vec3 inner = glm::vec3(0.0f, vaultCentreY, 0.0f) + direction * vaultRadius;
    const glm::vec3 outer = glm::vec3(0.0f, vaultCentreY, 0.0f) + direction * (vaultRadius + ceilingThickness);
    const glm::vec3 normal = glm::normalize(glm::vec3(side * std::cos(springAngle()), -std::sin(springAngle()), 0.0f));
    addSurface(mesh, lengthSteps, 1, [=](float s, float t) {
        Vertex vertex;
        vertex.position = glm::mix(inner, outer, t) + glm::vec3(0.0f, 0.0f, -sectionLength * s);
        vertex.normal = normal;
        vertex.uv = {sectionLength * s / textureRepeat, vertex.position.y / textureRepeat};
        return vertex;
    });
}

}  // namespace

Mesh buildTube() {
    Mesh mesh;
    addWall(mesh, -1.0f);
    addWall(mesh, 1.0f);
    addVault(mesh, false, 6, lengthSteps);
    addVault(mesh, true, 4, lengthSteps);
    addVaultRim(mesh, -1.0f);
    addVaultRim(mesh, 1.0f);
    return mesh;
}

}  // namespace assetgen
