#include "layout.h"
#include "models.h"
#include "shapes.h"

#include <glm/gtc/matrix_transform.hpp>

#include <vector>

namespace assetgen {

namespace {

using namespace atlas;

// The cat stands on y = -1 (the bottom of its collision sphere), looks toward -z,
// and has its head centred above x = 0, z = -0.5, where the game hangs the cap.
// The segment counts are as low as the silhouette allows: the game draws the
// cat into the shadow map once for every near section, so each of its
// triangles is paid for several times a frame.
constexpr glm::vec3 headCentre(0.0f, 0.38f, -0.5f);
constexpr glm::vec3 headRadii(0.40f, 0.35f, 0.37f);

void addTorso(Mesh& mesh) {
    addEllipsoid(mesh, {0.0f, -0.12f, 0.3f}, {0.46f, 0.42f, 0.75f}, 14, 8, fur);
    addEllipsoid(mesh, {0.0f, -0.02f, -0.2f}, {0.38f, 0.42f, 0.4f}, 12, 7, fur);  // chest and neck
}

void addHead(Mesh& mesh) {
    addEllipsoid(mesh, headCentre, headRadii, 14, 9, fur);
    addEllipsoid(mesh, {0.0f, 0.25f, -0.78f}, {0.22f, 0.14f, 0.14f}, 8, 5, fur);  // muzzle
    for (const float side : {-1.0f, 1.0f}) {
        // Eyes: the slit pupil of the eye patch sits at s = 0.5, which faces -z.
        addEllipsoid(mesh, {side * 0.16f, 0.45f, -0.8f}, {0.075f, 0.085f, 0.06f}, 8, 6, eye);
    }
    addEllipsoid(mesh, {0.0f, 0.33f, -0.91f}, {0.055f, 0.04f, 0.035f}, 6, 4, nose);
}

void addEar(Mesh& mesh, float side) {
    Mesh ear;
    addLathe(ear, {{0.15f, 0.0f, 0.0f}, {0.08f, 0.16f, 0.5f}, {0.0f, 0.34f, 1.0f}}, 8, fur);
    // The pink inside of the ear, a thin triangle just in front of the cone.
    const std::uint32_t a = ear.add({{-0.09f, 0.03f, -0.125f}, nose.at(0.0f, 0.0f), {0.0f, 0.3f, -1.0f}});
    const std::uint32_t b = ear.add({{0.09f, 0.03f, -0.125f}, nose.at(1.0f, 0.0f), {0.0f, 0.3f, -1.0f}});
    const std::uint32_t c = ear.add({{0.0f, 0.27f, -0.045f}, nose.at(0.5f, 1.0f), {0.0f, 0.3f, -1.0f}});
    ear.addTriangle(a, b, c);
    glm::mat4 place = glm::translate(glm::mat4(1.0f), headCentre + glm::vec3(side * 0.29f, 0.17f, 0.02f));
    place = glm::rotate(place, -side * 0.45f, glm::vec3(0.0f, 0.0f, 1.0f));  // tipped outwards, clear of the cap
    transform(ear, place);
    mesh.append(ear);
}

void addLeg(Mesh& mesh, float x, float z) {
    Mesh leg;
    addLathe(leg, {{0.12f, -0.95f, 0.0f}, {0.13f, -0.55f, 0.5f}, {0.16f, -0.2f, 1.0f}}, 8, fur);
    transform(leg, glm::translate(glm::mat4(1.0f), glm::vec3(x, 0.0f, z)));
    mesh.append(leg);
    addEllipsoid(mesh, {x, -0.93f, z - 0.05f}, {0.14f, 0.07f, 0.18f}, 8, 4, fur);  // paw, resting on y = -1
}

// A tail that rises behind the cat and curls over at the tip.
void addTail(Mesh& mesh) {
    const std::vector<glm::vec3> path = {{0.0f, -0.05f, 0.95f}, {0.0f, 0.05f, 1.2f}, {0.0f, 0.25f, 1.42f},
                                         {0.0f, 0.55f, 1.52f},  {0.0f, 0.85f, 1.5f}, {0.03f, 1.05f, 1.38f},
                                         {0.06f, 1.12f, 1.22f}};
    const std::vector<float> radii = {0.11f, 0.1f, 0.09f, 0.085f, 0.08f, 0.07f, 0.06f};
    addSweep(mesh, path, radii, 7, fur);
    addEllipsoid(mesh, path.back(), glm::vec3(0.06f), 6, 4, fur);
}

}  // namespace

Mesh buildCat() {
    Mesh mesh;
    addTorso(mesh);
    addHead(mesh);
    addEar(mesh, -1.0f);
    addEar(mesh, 1.0f);
    for (const float side : {-1.0f, 1.0f}) {
        addLeg(mesh, side * 0.22f, -0.28f);
        addLeg(mesh, side * 0.24f, 0.72f);
    }
    addTail(mesh);
    return mesh;
}

}  // namespace assetgen
