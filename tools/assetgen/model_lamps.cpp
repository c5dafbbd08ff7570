#include "layout.h"
#include "models.h"
#include "shapes.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen {

namespace {

using namespace layout;
using namespace atlas;

constexpr int segments = 16;

glm::vec2 metalUv(const glm::vec3&, float s, float t) {
    return lampMetal.at(0.2f + 0.6f * s, 0.2f + 0.6f * t);
}

// A plate screwed to the wall at x = side * halfWidth, around (y, z).
void addWallPlate(Mesh& mesh, float side, float y, float z, const glm::vec2& halfSize) {
    const float face = side * (halfWidth - 0.08f);
    const glm::vec3 a(std::min(face, side * halfWidth), y - halfSize.y, z - halfSize.x);
    const glm::vec3 b(std::max(face, side * halfWidth), y + halfSize.y, z + halfSize.x);
    addBox(mesh, a, b, metalUv, BoxAll & ~(side < 0.0f ? BoxNegX : BoxPosX));
}

}  // namespace

// A caged bulkhead lamp on the left wall: its glass dome is where the light is.
Mesh buildWallLamp() {
    Mesh mesh;
    addWallPlate(mesh, -1.0f, lampY, 0.0f, {0.32f, 0.42f});

    Mesh head;
    addLatheFlat(head, {{0.36f, 0.0f, 0.0f}, {0.36f, 0.12f, 0.5f}, {0.31f, 0.12f, 1.0f}}, segments, lampMetal);
    std::vector<ProfilePoint> dome;
    constexpr int rings = 6;
    for (int i = 0; i <= rings; ++i) {
        const float angle = 1.5707963f * static_cast<float>(i) / rings;
        dome.push_back({0.31f * std::cos(angle), 0.12f + 0.3f * std::sin(angle), static_cast<float>(i) / rings});
    }
    addLathe(head, dome, segments, lampGlass);
    // The cage: two hoops over the glass.
    addSweep(head, {{-0.33f, 0.1f, 0.0f}, {-0.25f, 0.34f, 0.0f}, {0.0f, 0.45f, 0.0f}, {0.25f, 0.34f, 0.0f},
                    {0.33f, 0.1f, 0.0f}},
             {0.025f, 0.025f, 0.025f, 0.025f, 0.025f}, 6, lampMetal);
    addSweep(head, {{0.0f, 0.1f, -0.33f}, {0.0f, 0.34f, -0.25f}, {0.0f, 0.45f, 0.0f}, {0.0f, 0.34f, 0.25f},
                    {0.0f, 0.1f, 0.33f}},
             {0.025f, 0.025f, 0.025f, 0.025f, 0.025f}, 6, lampMetal);
    // Out of the wall: +y of the lathe becomes +x.
    glm::mat4 place = glm::translate(glm::mat4(1.0f), glm::vec3(-halfWidth + 0.08f, lampY, 0.0f));
    place = place * turnYTo({1.0f, 0.0f, 0.0f});
    transform(head, place);
    mesh.append(head);
    return mesh;
}

// A spotlight on a bracket, its lens aimed across and down the tunnel like its light.
Mesh buildSpotlight(float side) {
    Mesh mesh;
    addWallPlate(mesh, side, lampY, 0.0f, {0.25f, 0.3f});
    const glm::vec3 pivot(side * (halfWidth - 0.22f), lampY + 0.08f, 0.0f);
    // The bracket arm from the plate to the pivot.
    const float armNear = side * (halfWidth - 0.08f);
    addBox(mesh, {std::min(armNear, pivot.x), pivot.y - 0.05f, -0.05f}, {std::max(armNear, pivot.x), pivot.y + 0.05f, 0.05f},
           metalUv);

    Mesh housing;
    addLatheFlat(housing,
                 {{0.0f, -0.08f, 0.0f}, {0.17f, -0.08f, 0.2f}, {0.23f, 0.05f, 0.4f}, {0.23f, 0.34f, 0.7f},
                  {0.27f, 0.36f, 0.8f}, {0.27f, 0.4f, 0.9f}, {0.21f, 0.4f, 1.0f}},
                 segments, lampMetal);
    addDisc(housing, 0.38f, 0.21f, segments, false, lampGlass);
    const glm::vec3 aim = glm::normalize(glm::vec3(-side, -0.6f, 0.0f));
    transform(housing, glm::translate(glm::mat4(1.0f), pivot) * turnYTo(aim));
    mesh.append(housing);
    return mesh;
}

}  // namespace assetgen
