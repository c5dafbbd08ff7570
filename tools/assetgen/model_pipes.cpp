#include "layout.h"
#include "models.h"
#include "shapes.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen {

namespace {

using namespace layout;

constexpr int segments = 12;
constexpr float flangeWidth = 0.12f;
constexpr float flangeDepth = 0.14f;
constexpr float textureLength = 2.0f;  // pipe length per texture repeat

// A straight pipe along +y from 0 to `length`, with a flange wherever `flanges` says.
Mesh straightPipe(float radius, float length, const std::vector<float>& flanges) {
    Mesh mesh;
    const UvRect rect{{0.0f, 0.0f}, {1.0f, length / textureLength}};
    const auto v = [length](float y) { return y / length; };
    addLathe(mesh, {{radius, 0.0f, 0.0f}, {radius, length, 1.0f}}, segments, rect);
    const float wide = radius + flangeWidth;
    for (const float at : flanges) {
        const float low = std::max(0.0f, at - flangeDepth / 2.0f);
        const float high = std::min(length, at + flangeDepth / 2.0f);
        addLatheFlat(mesh,
                     {{radius, low, v(low)}, {wide, low, v(low)}, {wide, high, v(high)}, {radius, high, v(high)}},
                     segments, rect);
    }
    return mesh;
}

void closeEnds(Mesh& mesh, float radius, float length) {
    const UvRect end{{0.1f, 0.1f}, {0.4f, 0.4f}};
    addDisc(mesh, 0.0f, radius + flangeWidth, segments, true, end);
    addDisc(mesh, length, radius + flangeWidth, segments, false, end);
}

// An upright pipe from the floor into the vault at (x, z).
Mesh standingPipe(float x, float z, float radius) {
    const float top = ceilingHeight(std::max(0.0f, std::abs(x) - radius)) + 0.05f;
    Mesh mesh = straightPipe(radius, top, {0.12f, top * 0.5f, top - 0.3f});
    transform(mesh, glm::translate(glm::mat4(1.0f), glm::vec3(x, 0.0f, z)));
    return mesh;
}

// A ceiling hanger: a thin rod from the top of a pipe up into the vault.
void addHanger(Mesh& mesh, const glm::vec3& pipeTop) {
    const float roof = ceilingHeight(std::abs(pipeTop.x)) + 0.05f;
    const glm::vec3 half(0.05f, 0.0f, 0.05f);
    addBox(mesh, pipeTop - half, glm::vec3(pipeTop.x, roof, pipeTop.z) + half,
           [](const glm::vec3& p, float, float) { return glm::vec2(p.x + p.z, p.y) * 0.5f; },
           BoxNegX | BoxPosX | BoxNegZ | BoxPosZ);
}

}  // namespace

Mesh buildMiddlePipe() {
    return standingPipe(0.0f, middlePipeZ, middlePipeRadius);
}

// Three pipes on the right-hand side, staggered along z; the left two thirds of
// the tunnel stay free.
Mesh buildPipeGroup() {
    Mesh mesh;
    mesh.append(standingPipe(2.8f, -12.3f, groupPipeRadius));
    mesh.append(standingPipe(3.8f, -13.4f, groupPipeRadius));
    mesh.append(standingPipe(4.8f, -12.5f, groupPipeRadius));
    return mesh;
}

// A supply pipe along the left of the vault for the whole section.
Mesh buildCeilingPipe() {
    constexpr float radius = 0.3f;
    constexpr glm::vec3 start(-4.5f, 11.2f, 0.0f);
    Mesh mesh = straightPipe(radius, sectionLength, {0.3f, sectionLength / 2.0f, sectionLength - 0.3f});
    closeEnds(mesh, radius, sectionLength);
    glm::mat4 place = glm::translate(glm::mat4(1.0f), start);
    place = glm::rotate(place, -glm::half_pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));  // +y becomes -z
    transform(mesh, place);
    for (const float z : {-2.5f, -6.5f, -10.5f, -14.5f}) {
        addHanger(mesh, {start.x, start.y + radius * 0.5f, z});
    }
    return mesh;
}

// Two pipes across the tunnel just under the vault, at z = 0 and z = -1; high
// enough that a player below the height limit passes beneath them.
Mesh buildDoubleCeilingPipe() {
    Mesh mesh;
    for (const float z : {0.0f, -1.0f}) {
        Mesh pipe = straightPipe(ceilingPipeRadius, 2.0f * halfWidth, {0.3f, halfWidth, 2.0f * halfWidth - 0.3f});
        glm::mat4 place = glm::translate(glm::mat4(1.0f), glm::vec3(halfWidth, ceilingPipeY, z));
        place = glm::rotate(place, glm::half_pi<float>(), glm::vec3(0.0f, 0.0f, 1.0f));  // +y becomes -x
        transform(pipe, place);
        mesh.append(pipe);
    }
    for (const float x : {-3.0f, 3.0f}) {
        addHanger(mesh, {x, ceilingPipeY + ceilingPipeRadius * 0.5f, 0.0f});
        addHanger(mesh, {x, ceilingPipeY + ceilingPipeRadius * 0.5f, -1.0f});
    }
    return mesh;
}

}  // namespace assetgen
