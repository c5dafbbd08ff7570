/*
 * Builds indexed meshes of triangles and quads, from single vertices and faces or from a sampled
 * parametric surface. Vertices go in first, because adding a face reads their positions and
 * normals to settle its winding. A sampled grid passes through the quad path, which falls back to
 * a triangle where an edge has shrunk to a point. Merging copies finished faces with shifted
 * indices, and transforming changes vertices only.
 */
#include "mesh.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>

namespace assetgen {

namespace {

// Computed points that should coincide can differ by rounding: the sine of a float pi is not
// exactly zero, so an exact comparison could miss a pole.
constexpr float collapseDistance = 1e-6f;

bool sameSpot(const Vertex& a, const Vertex& b) {
    return glm::length(a.position - b.position) < collapseDistance;
}

// The geometric normal of the polygon must agree with the normals it carries,
// otherwise the corners run the wrong way round.
bool windsAgainstNormals(const Mesh& mesh, const Face& face) {
    const glm::vec3& p0 = mesh.vertices[face.corners[0]].position;
    const glm::vec3& p1 = mesh.vertices[face.corners[1]].position;
    const glm::vec3& p2 = mesh.vertices[face.corners[2]].position;
    glm::vec3 geometric = glm::cross(p1 - p0, p2 - p0);
    // The cross product of the diagonals takes all four corners into account, so a quad whose
    // first three corners are nearly in line still gets a usable direction.
    if (face.count == 4) {
        const glm::vec3& p3 = mesh.vertices[face.corners[3]].position;
        geometric = glm::cross(p2 - p0, p3 - p1);
    }
    glm::vec3 carried(0.0f);
    for (int i = 0; i < face.count; ++i) {
        carried += mesh.vertices[face.corners[i]].normal;
    }
    return glm::dot(geometric, carried) < 0.0f;
}

void orient(const Mesh& mesh, Face& face) {
    if (windsAgainstNormals(mesh, face)) {
        // Only the used corners are reversed: {a, b, c, 0} becomes {c, b, a, 0}, leaving a
        // triangle's spare slot last.
        std::reverse(face.corners.begin(), face.corners.begin() + face.count);
    }
}

}  // namespace

std::uint32_t Mesh::add(const Vertex& vertex) {
    vertices.push_back(vertex);
    return static_cast<std::uint32_t>(vertices.size() - 1);
}

void Mesh::addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    Face face;
    face.corners = {a, b, c, 0};
    face.count = 3;
    orient(*this, face);
    faces.push_back(face);
}

void Mesh::addQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    const Vertex* corners[4] = {&vertices[a], &vertices[b], &vertices[c], &vertices[d]};
    const std::uint32_t ids[4] = {a, b, c, d};
    // A quad with one collapsed edge is really a triangle.
    for (int i = 0; i < 4; ++i) {
        if (sameSpot(*corners[i], *corners[(i + 1) % 4])) {
            // Drops corner i and keeps its twin: if a and b coincide, i is 0 and the triangle is
            // b, c, d.
            addTriangle(ids[(i + 1) % 4], ids[(i + 2) % 4], ids[(i + 3) % 4]);
            return;
        }
    }
    Face face;
    face.corners = {a, b, c, d};
    face.count = 4;
    orient(*this, face);
    faces.push_back(face);
}

void Mesh::append(const Mesh& other) {
    // Must be read before the insert, while the size still equals the index that the first copied
    // vertex will get.
    const auto offset = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (Face face : other.faces) {
        for (int i = 0; i < face.count; ++i) {
            face.corners[i] += offset;
        }
        faces.push_back(face);
    }
}

std::size_t Mesh::triangleCount() const {
    std::size_t count = 0;
    for (const Face& face : faces) {
        count += face.count == 4 ? 2 : 1;
    }
    return count;
}

// Both counts must be at least 1, as they are divisors. With 12 columns and 3 rows, 13 x 4 = 52
// vertices are added, and the first quad is first + 0, 1, 14, 13.
void addSurface(Mesh& mesh, int columns, int rows, const SurfaceFn& surface) {
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int row = 0; row <= rows; ++row) {
        for (int column = 0; column <= columns; ++column) {
            mesh.add(surface(static_cast<float>(column) / static_cast<float>(columns),
                             static_cast<float>(row) / static_cast<float>(rows)));
        }
    }
    const auto stride = static_cast<std::uint32_t>(columns + 1);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::uint32_t a = first + static_cast<std::uint32_t>(row) * stride + static_cast<std::uint32_t>(column);
            const std::uint32_t b = a + 1;
            const std::uint32_t c = b + stride;
            const std::uint32_t d = a + stride;
            if (sameSpot(mesh.vertices[a], mesh.vertices[b]) && sameSpot(mesh.vertices[c], mesh.vertices[d])) {
                continue;  // both edges collapsed: nothing to draw
            }
            mesh.addQuad(a, b, c, d);
        }
    }
}

void transform(Mesh& mesh, const glm::mat4& matrix) {
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling; the 3
    // x 3 part leaves out the translation.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(matrix));
    for (Vertex& vertex : mesh.vertices) {
        vertex.position = glm::vec3(matrix * glm::vec4(vertex.position, 1.0f));
        vertex.normal = glm::normalize(normalMatrix * vertex.normal);
    }
}

Bounds bounds(const Mesh& mesh) {
    Bounds box;
    if (mesh.vertices.empty()) {
        return box;
    }
    // Starting from a real vertex keeps the origin out of the box: x values from 2 to 5 would
    // otherwise give a minimum of 0.
    box.min = box.max = mesh.vertices.front().position;
    for (const Vertex& vertex : mesh.vertices) {
        box.min = glm::min(box.min, vertex.position);
        box.max = glm::max(box.max, vertex.position);
    }
    return box;
}

}  // namespace assetgen
