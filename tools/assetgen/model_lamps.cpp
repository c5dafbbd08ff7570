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

// A plate screwed to the wall at x = side * halfWidth, around (y, z), and an
// arm from it out to x = side * reach, where the fitting is held.
void addWallMount(Mesh& mesh, float side, float y, float z, const glm::vec2& halfSize, float reach) {
    const float face = side * (halfWidth - 0.08f);
    addBox(mesh, {std::min(face, side * halfWidth), y - halfSize.y, z - halfSize.x},
           {std::max(face, side * halfWidth), y + halfSize.y, z + halfSize.x}, metalUv,
           BoxAll & ~(side < 0.0f ? BoxNegX : BoxPosX));
    constexpr float arm = 0.07f;
    addBox(mesh, {std::min(face, side * reach), y - arm, z - arm}, {std::max(face, side * reach), y + arm, z + arm},
           metalUv, BoxNegY | BoxPosY | BoxNegZ | BoxPosZ);
}

// Glass that the lamp's light shines through from behind: its normals face
// the light, so the light reaches every part of it in full and it looks lit,
// whichever way it faces the viewer.
void faceTheLight(Mesh& mesh, std::size_t firstVertex, const glm::vec3& light) {
    for (std::size_t i = firstVertex; i < mesh.vertices.size(); ++i) {
        mesh.vertices[i].normal = glm::normalize(light - mesh.vertices[i].position);
    }
}

}  // namespace

// A caged bulkhead lamp on the left wall: its glass dome is where the light is.
Mesh buildWallLamp() {
    Mesh mesh;
    addWallMount(mesh, -1.0f, lampY, 0.0f, {0.32f, 0.42f}, lampX);

    // Built round +y with the light at the origin, then turned out of the wall.
    Mesh head;
    addLatheFlat(head, {{0.36f, 0.0f, 0.0f}, {0.36f, 0.12f, 0.5f}, {0.31f, 0.12f, 1.0f}}, segments, lampMetal);
    addDisc(head, 0.0f, 0.36f, segments, true, lampMetal);
    std::vector<ProfilePoint> dome;
    constexpr int rings = 6;
    for (int i = 0; i <= rings; ++i) {
        const float angle = 1.5707963f * static_cast<float>(i) / rings;
        dome.push_back({0.31f * std::cos(angle), 0.12f + 0.3f * std::sin(angle), static_cast<float>(i) / rings});
    }
    const std::size_t glass = head.vertices.size();
    addLathe(head, dome, segments, lampGlass);
    faceTheLight(head, glass, glm::vec3(0.0f));
    // The cage: two hoops over the glass.
    addSweep(head, {{-0.33f, 0.1f, 0.0f}, {-0.25f, 0.34f, 0.0f}, {0.0f, 0.45f, 0.0f}, {0.25f, 0.34f, 0.0f},
                    {0.33f, 0.1f, 0.0f}},
             {0.025f, 0.025f, 0.025f, 0.025f, 0.025f}, 6, lampMetal);
    addSweep(head, {{0.0f, 0.1f, -0.33f}, {0.0f, 0.34f, -0.25f}, {0.0f, 0.45f, 0.0f}, {0.0f, 0.34f, 0.25f},
                    {0.0f, 0.1f, 0.33f}},
             {0.025f, 0.025f, 0.025f, 0.025f, 0.025f}, 6, lampMetal);
    // Out of the wall: +y of the lathe becomes +x.
    glm::mat4 place = glm::translate(glm::mat4(1.0f), glm::vec3(-lampX, lampY, 0.0f));
    place = place * turnYTo({1.0f, 0.0f, 0.0f});
    transform(head, place);
    mesh.append(head);
    return mesh;
}

// A spotlight on a bracket, its lens aimed across and down the tunnel like its
// light, which stands at the back of the housing.
Mesh buildSpotlight(float side) {
    Mesh mesh;
    const glm::vec3 light(side * lampX, lampY, 0.0f);
    addWallMount(mesh, side, lampY, 0.0f, {0.25f, 0.3f}, lampX);

    Mesh housing;
    addLatheFlat(housing,
                 {{0.0f, -0.08f, 0.0f}, {0.17f, -0.08f, 0.2f}, {0.23f, 0.05f, 0.4f}, {0.23f, 0.34f, 0.7f},
                  {0.27f, 0.36f, 0.8f}, {0.27f, 0.4f, 0.9f}, {0.21f, 0.4f, 1.0f}},
                 segments, lampMetal);
    const std::size_t lens = housing.vertices.size();
    addDisc(housing, 0.38f, 0.21f, segments, false, lampGlass);
    faceTheLight(housing, lens, glm::vec3(0.0f));
    const glm::vec3 aim = glm::normalize(glm::vec3(-side, -0.6f, 0.0f));
    transform(housing, glm::translate(glm::mat4(1.0f), light) * turnYTo(aim));
    mesh.append(housing);
    return mesh;
}

}  // namespace assetgen
