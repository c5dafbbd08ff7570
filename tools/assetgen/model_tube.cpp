#include "layout.h"
#include "models.h"
#include "shapes.h"
#include "tunnel.h"

#include <cmath>
#include <vector>

namespace assetgen {

namespace {

using namespace layout;

// Where the grid lines of the walls and the vault run along the tunnel. The
// lamps' light is worked out at the corners of the quads, and the lamps hang
// at the start of a section, lighting the end of the section before it as
// well. So the grid is fine round both ends, for round pools of light, and
// coarse between, where the light changes slowly: finer quads everywhere
// looked the same and cost frame time on a software rasteriser (every
// triangle is drawn into the shadow map and the picture, and lit at each
// corner).
const std::vector<float> gridZ = {0.0f, -0.8f, -1.8f, -3.2f, -8.5f, -13.8f, -15.2f, -16.2f, -17.0f};

// Angle of the vault's edge (where it springs from the wall), measured from straight up.
float springAngle() {
    return std::asin(halfWidth / vaultRadius);
}

// Both walls face into the tunnel; their backs can never be seen and are left out.
void addWall(Mesh& mesh, float side) {
    const std::vector<float>& heights = tunnel::wallHeights();
    addSurface(mesh, tunnel::gaps(gridZ), tunnel::gaps(heights), [&](float s, float t) {
        return tunnel::wallPoint(side, tunnel::lineAt(heights, t), tunnel::lineAt(gridZ, s));
    });
}

// The vault seen from below (inside) or from above (outside, for the camera
// that rises through it when the player jumps high).
void addVault(Mesh& mesh, bool outside, const std::vector<float>& arcs) {
    addSurface(mesh, tunnel::gaps(arcs), tunnel::gaps(gridZ), [&](float s, float t) {
        return tunnel::vaultPoint(tunnel::lineAt(arcs, s), tunnel::lineAt(gridZ, t), outside);
    });
}

// The cut edge of the vault's thickness above each wall.
void addVaultRim(Mesh& mesh, float side) {
    const glm::vec3 direction(side * std::sin(springAngle()), std::cos(springAngle()), 0.0f);
    const glm::vec3 inner = glm::vec3(0.0f, vaultCentreY, 0.0f) + direction * vaultRadius;
    const glm::vec3 outer = glm::vec3(0.0f, vaultCentreY, 0.0f) + direction * (vaultRadius + ceilingThickness);
    const glm::vec3 normal = glm::normalize(glm::vec3(side * std::cos(springAngle()), -std::sin(springAngle()), 0.0f));
    addSurface(mesh, tunnel::gaps(gridZ), 1, [=](float s, float t) {
        Vertex vertex;
        vertex.position = glm::mix(inner, outer, t) + glm::vec3(0.0f, 0.0f, tunnel::lineAt(gridZ, s));
        vertex.normal = normal;
        vertex.uv = {-vertex.position.z / textureRepeat, vertex.position.y / textureRepeat};
        return vertex;
    });
}

}  // namespace

Mesh buildTube() {
    Mesh mesh;
    addWall(mesh, -1.0f);
    addWall(mesh, 1.0f);
    addVault(mesh, false, tunnel::vaultArcs());
    // Coarser: seen only by a camera that has risen through the vault.
    const float half = tunnel::vaultHalfArc();
    addVault(mesh, true, {-half, -0.5f * half, 0.0f, 0.5f * half, half});
    addVaultRim(mesh, -1.0f);
    addVaultRim(mesh, 1.0f);
    return mesh;
}

}  // namespace assetgen
