#include "layout.h"
#include "models.h"
#include "shapes.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <vector>

namespace assetgen {

namespace {

using namespace atlas;

// The game draws the cap at the cat's origin moved to (0, 0, -0.5), the centre of
// the head, and spins it about y: so the crown is centred on the y axis and sits
// on the top of the head (0.73 above the origin).
constexpr float brimHeight = 0.62f;
constexpr float crownRadius = 0.25f;
constexpr float crownHeight = 0.3f;

void addCrown(Mesh& mesh) {
    std::vector<ProfilePoint> profile;
    constexpr int rings = 8;
    for (int i = 0; i <= rings; ++i) {
        const float angle = glm::half_pi<float>() * static_cast<float>(i) / rings;
        profile.push_back({crownRadius * std::cos(angle), brimHeight + crownHeight * std::sin(angle),
                           static_cast<float>(i) / rings});
    }
    addLathe(mesh, profile, 24, capCrown);
    addEllipsoid(mesh, {0.0f, brimHeight + crownHeight, 0.0f}, glm::vec3(0.035f), 8, 6, capCrown);  // button
}

// The visor: a curved plate in front of the crown, pointing to -z, bent down a little.
void addVisor(Mesh& mesh) {
    constexpr float spread = 0.95f;  // half the angle it covers round the crown
    constexpr float reach = 0.3f;
    for (const float side : {1.0f, -1.0f}) {  // upper and lower face
        addSurface(mesh, 12, 3, [=](float s, float t) {
            const float angle = glm::pi<float>() + (2.0f * s - 1.0f) * spread;
            const float along = t * reach * (0.2f + 0.8f * std::cos((2.0f * s - 1.0f) * 1.3f));
            const float radius = crownRadius * 0.98f + along;
            const float droop = 0.2f * along + 0.12f * std::abs(2.0f * s - 1.0f) * along;
            Vertex vertex;
            vertex.position = {radius * std::sin(angle), brimHeight + 0.01f - droop + (side < 0.0f ? -0.015f : 0.0f),
                               radius * std::cos(angle)};
            vertex.normal = glm::normalize(glm::vec3(0.0f, side, 0.0f) +
                                           side * 0.25f * glm::vec3(std::sin(angle), 0.0f, std::cos(angle)));
            vertex.uv = capVisor.at(s, t);
            return vertex;
        });
    }
}

}  // namespace

Mesh buildCap() {
    Mesh mesh;
    addCrown(mesh);
    addVisor(mesh);
    return mesh;
}

}  // namespace assetgen
